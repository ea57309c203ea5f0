#include "modes/record_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace kova {

namespace {

constexpr char kEndOfFileMark = 26;
constexpr off_t kEndMarkWindow = 128;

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
    const off_t tailStart = size > kEndMarkWindow ? size - kEndMarkWindow : 0;
    std::string tail(static_cast<std::size_t>(size - tailStart), '\0');
    if (!readAllAt(fd, tail, tailStart)) return false;

    // What the end-of-file mark rule removes: the first mark in the window and all after it.
    const std::size_t mark = tail.find(kEndOfFileMark);
    const std::string removed = mark == std::string::npos ? std::string() : tail.substr(mark);
    const off_t recordStart = size - static_cast<off_t>(removed.size());
    if (!removed.empty() && ::ftruncate(fd, recordStart) != 0) return false;

    if (writeAll(fd, record)) return true;
    // Drop whatever part of the record got out and put the removed bytes back.
    if (::ftruncate(fd, recordStart) == 0) writeAll(fd, removed);
    return false;
}

}  // namespace

bool appendRecordFile(const char* path, std::string_view record) {
    const HeldSignals held;
    // O_APPEND makes the single write land at the end even when another writer appends too.
    const int fd = ::open(path, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return false;

    struct stat status {};
    bool saved = ::fstat(fd, &status) == 0;
    if (saved) {
        // A device or pipe has no end to look back from: just write to it.
        saved = S_ISREG(status.st_mode) ? appendToFile(fd, status.st_size, record) : writeAll(fd, record);
    }
    // A failing close can mean the data never reached the file.
    if (::close(fd) != 0) saved = false;
    return saved;
}

}  // namespace kova
