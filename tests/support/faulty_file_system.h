#pragma once

#include <signal.h>
#include <unistd.h>

#include <string>

#include "platform/file_system.h"

namespace kova {

// The system's file system with a fault on call number `faultAt` (counted from 1, every
// step alike): the step fails, or with `kill` the process ends by SIGKILL just before it.
// `calls` counts the steps taken, to learn how many a save takes.
class FaultyFileSystem final : public platform::FileSystem {
public:
    explicit FaultyFileSystem(int faultAt = 0, bool kill = false) : faultAt_(faultAt), kill_(kill) {}

    int calls = 0;
    // What the failing step reports.
    platform::FileError failure = platform::FileError::Other;

    int openExisting(const std::string& path) override { return fault() ? -1 : real_.openExisting(path); }
    // A file that cannot be read, as for want of permission.
    std::string unreadable;
    int openForReading(const std::string& path) override {
        if (fault()) return -1;
        if (path != unreadable) return real_.openForReading(path);
        refused_ = true;
        return -1;
    }
    int createNew(const std::string& path) override { return fault() ? -1 : real_.createNew(path); }
    int openForAppending(const std::string& path) override { return fault() ? -1 : real_.openForAppending(path); }
    bool status(int file, platform::FileStatus& status) override { return !fault() && real_.status(file, status); }
    bool pathStatus(const std::string& path, platform::FileStatus& status) override {
        return !fault() && real_.pathStatus(path, status);
    }
    platform::LockAttempt tryLock(int file) override {
        return fault() ? platform::LockAttempt::Failed : real_.tryLock(file);
    }
    bool readAt(int file, std::uint64_t offset, std::span<char> bytes) override {
        return !fault() && real_.readAt(file, offset, bytes);
    }
    bool writeAt(int file, std::uint64_t offset, std::string_view bytes) override {
        return !fault() && real_.writeAt(file, offset, bytes);
    }
    bool append(int file, std::string_view bytes) override { return !fault() && real_.append(file, bytes); }
    bool truncate(int file, std::uint64_t size) override { return !fault() && real_.truncate(file, size); }
    int createTemporary(const std::string& directory, const std::string& name) override {
        return fault() ? -1 : real_.createTemporary(directory, name);
    }
    bool copyInto(int from, int to, std::uint64_t length) override {
        return !fault() && real_.copyInto(from, to, length);
    }
    bool takeIdentity(int file, const platform::FileStatus& like) override {
        return !fault() && real_.takeIdentity(file, like);
    }
    // The system refusing to give a new file the access control list, as copyAttributes
    // reports it.
    bool refuseAccessList = false;
    bool copyAttributes(int from, int to) override {
        if (fault()) return false;
        if (!refuseAccessList) return real_.copyAttributes(from, to);
        refused_ = true;
        return false;
    }
    bool sync(int file) override { return !fault() && real_.sync(file); }
    bool publish(int temporary, const std::string& path) override {
        if (!fault()) return real_.publish(temporary, path);
        real_.discardTemporary(temporary);  // a failed publish closes it all the same
        return false;
    }
    bool syncDirectory(const std::string& directory) override { return !fault() && real_.syncDirectory(directory); }
    void discardTemporary(int temporary) override {
        fault();
        real_.discardTemporary(temporary);
    }
    void removeStaleTemporaries(const std::string& directory, const std::string& name) override {
        if (!fault()) real_.removeStaleTemporaries(directory, name);
    }
    bool remove(const std::string& path) override { return !fault() && real_.remove(path); }
    bool close(int file) override {
        if (!fault()) return real_.close(file);
        real_.close(file);  // a failing close closes all the same
        return false;
    }
    std::string resolveLinks(const std::string& path) override { return fault() ? std::string() : real_.resolveLinks(path); }
    platform::FileError lastError() const override {
        if (failed_) return failure;
        return refused_ ? platform::FileError::NotAllowed : real_.lastError();
    }

    std::string lastErrorText() const override { return failed_ ? "fault" : real_.lastErrorText(); }

private:
    // Whether this step is the one to fail.
    bool fault() {
        failed_ = ++calls == faultAt_;
        refused_ = false;
        if (failed_ && kill_) ::kill(::getpid(), SIGKILL);
        return failed_;
    }

    platform::FileSystem& real_ = platform::systemFileSystem();
    int faultAt_;
    bool kill_;
    bool failed_ = false;
    bool refused_ = false;
};

}  // namespace kova
