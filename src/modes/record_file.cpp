#include "modes/record_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "record/record_format.h"

namespace kova {

namespace {

// How long a save waits for another writer's lock before it fails.
constexpr auto kLockWait = std::chrono::seconds(3);

// Holds SIGINT, SIGTERM, SIGHUP and SIGQUIT back while it lives; one that arrives meanwhile is
// delivered once it ends, so even the default disposition ends the program only then.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        sigaddset(&held, SIGHUP);
        sigaddset(&held, SIGQUIT);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t previous_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool readAllAt(int fd, std::string& bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Appends to an open regular file, applying the end-of-file mark rule, in one write; on
// failure the file is put back as it was. The caller holds the file's lock.
bool appendToFile(int fd, off_t size, std::string_view record) {
    const off_t window = static_cast<off_t>(kEndMarkWindow);
    const off_t tailStart = size > window ? size - window : 0;
    std::string tail(static_cast<std::size_t>(size - tailStart), '\0');
    if (!readAllAt(fd, tail, tailStart)) return false;

    // What the end-of-file mark rule removes: the first mark in the window and all after it.
    const std::size_t textEnd = nextRecordStart(tail);
    const std::string removed = tail.substr(textEnd);
    const off_t recordStart = size - static_cast<off_t>(removed.size());
    if (!removed.empty() && ::ftruncate(fd, recordStart) != 0) return false;

    std::string bytes(lineEndBeforeRecord(std::string_view(tail).substr(0, textEnd)));
    bytes += record;
    if (writeAll(fd, bytes)) return true;
    // Drop whatever part of the record got out and put the removed bytes back.
    if (::ftruncate(fd, recordStart) == 0) writeAll(fd, removed);
    return false;
}

// Opens the record file for appending, creating it when it is missing; `created` tells
// whether this call made it. Never waits: a FIFO without a reader fails, one with a
// reader opens and is then refused as not a regular file.
int openForAppend(const char* path, bool& created) {
    // O_APPEND makes the single write land at the end even when another writer appends too.
    constexpr int kFlags = O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(path, kFlags | O_CREAT | O_EXCL, 0644);
    created = fd >= 0;
    if (fd >= 0 || errno != EEXIST) return fd;
    fd = ::open(path, kFlags);
    // Gone between the two opens, or a link to a missing file: open as plain appending does.
    if (fd < 0 && errno == ENOENT) fd = ::open(path, kFlags | O_CREAT, 0644);
    return fd;
}

// Takes the file's exclusive lock, which every saving instance takes around its read of
// the tail, its truncation and its append, waiting at most kLockWait for another to let go.
// A file system without locks saves as before, unlocked.
bool lockFile(int fd) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kLockWait;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        const int error = errno;
        if (error == EINTR) continue;
        if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) return true;
        const Clock::time_point now = Clock::now();
        if (error != EWOULDBLOCK || now >= deadline) return false;
        // Another writer holds it for the few milliseconds of one append: sleep, not spin.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(32));
    }
}

// Whether `fd` is still the file named `path`: a writer that made the file and failed
// removes it again, and one that waited for the lock meanwhile must not write into the
// removed file.
bool stillNamed(int fd, const char* path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::stat(path, &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The record file open, locked and still in place, or -1.
int openLocked(const char* path, bool& created) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = openForAppend(path, created);
        if (fd < 0) return -1;
        struct stat status {};
        // A device or pipe has no end to append at, and writing to it could wait forever.
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !lockFile(fd)) {
            ::close(fd);
            return -1;
        }
        if (stillNamed(fd, path)) return fd;
        ::close(fd);
    }
    return -1;
}

}  // namespace

bool appendRecordFile(const char* path, std::string_view record) {
    const HeldSignals held;
    bool created = false;
    const int fd = openLocked(path, created);
    if (fd < 0) return false;

    struct stat status {};
    bool saved = ::fstat(fd, &status) == 0 && appendToFile(fd, status.st_size, record);
    // A failed save that made the file leaves no empty file behind, unless someone else
    // has written to it meanwhile.
    if (!saved && created && ::fstat(fd, &status) == 0 && status.st_size == 0) ::unlink(path);
    // A failing close can mean the data never reached the file; it also lets go of the lock.
    if (::close(fd) != 0) saved = false;
    return saved;
}

}  // namespace kova
