#include "modes/record_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "record/record_format.h"

namespace kova {

namespace {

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

// Appends to an open regular file, applying the end-of-file mark rule; on failure the
// file is put back as it was.
bool appendToFile(int fd, off_t size, std::string_view record) {
    const off_t window = static_cast<off_t>(kEndMarkWindow);
    const off_t tailStart = size > window ? size - window : 0;
    std::string tail(static_cast<std::size_t>(size - tailStart), '\0');
    if (!readAllAt(fd, tail, tailStart)) return false;

    // What the end-of-file mark rule removes: the first mark in the window and all after it.
    const std::string removed = tail.substr(nextRecordStart(tail));
    const off_t recordStart = size - static_cast<off_t>(removed.size());
    if (!removed.empty() && ::ftruncate(fd, recordStart) != 0) return false;

    if (writeAll(fd, record)) return true;
    // Drop whatever part of the record got out and put the removed bytes back.
    if (::ftruncate(fd, recordStart) == 0) writeAll(fd, removed);
    return false;
}

// Opens the record file for appending, creating it when it is missing; `created` tells
// whether this call made it.
int openForAppend(const char* path, bool& created) {
    // O_APPEND makes the single write land at the end even when another writer appends too.
    constexpr int kFlags = O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path, kFlags | O_CREAT | O_EXCL, 0644);
    created = fd >= 0;
    if (fd >= 0 || errno != EEXIST) return fd;
    fd = ::open(path, kFlags);
    // Gone between the two opens, or a link to a missing file: open as plain appending does.
    if (fd < 0 && errno == ENOENT) fd = ::open(path, kFlags | O_CREAT, 0644);
    return fd;
}

}  // namespace

bool appendRecordFile(const char* path, std::string_view record) {
    const HeldSignals held;
    bool created = false;
    const int fd = openForAppend(path, created);
    if (fd < 0) return false;

    struct stat status {};
    bool saved = ::fstat(fd, &status) == 0;
    if (saved) {
        // A device or pipe has no end to look back from: just write to it.
        saved = S_ISREG(status.st_mode) ? appendToFile(fd, status.st_size, record) : writeAll(fd, record);
    }
    // A failed save that made the file leaves no empty file behind, unless someone else
    // has written to it meanwhile.
    if (!saved && created && ::fstat(fd, &status) == 0 && status.st_size == 0) ::unlink(path);
    // A failing close can mean the data never reached the file.
    if (::close(fd) != 0) saved = false;
    return saved;
}

}  // namespace kova
