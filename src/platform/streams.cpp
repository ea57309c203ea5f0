/*
 * Wraps POSIX descriptors for reading one input file and writing standard output in full. The
 * constructor settles whether there is a descriptor, and reads without one give EBADF; failures
 * are returned as errno values, not thrown.
 */
#include "platform/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kova::platform {

SequentialFile::SequentialFile(const std::string& path) {
    file_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file_ < 0) {
        openError_ = errno;
        return;
    }
    struct stat status {};
    if (::fstat(file_, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))) {
        // A failed fstat ends here too, and openError_ stays 0, so a caller must ask both
        // openError() and notRegular().
        notRegular_ = true;
        ::close(file_);
        file_ = -1;
        return;
    }
    ::fcntl(file_, F_SETFL, ::fcntl(file_, F_GETFL) & ~O_NONBLOCK);
}

SequentialFile::~SequentialFile() {
    if (file_ >= 0) ::close(file_);
}

ReadResult SequentialFile::read(std::span<char> buffer) {
    if (file_ < 0) return {0, EBADF};
    for (;;) {
        const ssize_t got = ::read(file_, buffer.data(), buffer.size());
        if (got >= 0) return {static_cast<std::size_t>(got), 0};
        if (errno != EINTR) return {0, errno ? errno : EIO};
    }
}

int writeStandardOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as EIO; otherwise the loop would never end.
        if (written <= 0) return written < 0 && errno ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace kova::platform
