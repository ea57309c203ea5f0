#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace kova::platform {

// Plain streams of bytes for kova-solve: a file read through once, and standard output.

// What one read gave: up to the bytes asked for, none at the end, or the system's error
// number for a failure.
struct ReadResult {
    std::size_t bytes = 0;
    int error = 0;  // 0: no failure
};

// A named file opened to be read through once (kova-solve's input). It must be a regular
// file or a directory (whose reads then fail): a FIFO or a device is refused, opened
// without waiting for a writer, as the game refuses them for kova.txt.
class SequentialFile {
public:
    explicit SequentialFile(const std::string& path);
    ~SequentialFile();
    SequentialFile(const SequentialFile&) = delete;
    SequentialFile& operator=(const SequentialFile&) = delete;

    // The system's error number for a failed open, 0 when it opened.
    int openError() const { return openError_; }
    // Whether it was refused for not being a regular file.
    bool notRegular() const { return notRegular_; }

    // The next bytes into `buffer`; an interrupted read is tried again.
    ReadResult read(std::span<char> buffer);

private:
    int file_ = -1;
    int openError_ = 0;
    bool notRegular_ = false;
};

// Writes all of `bytes` to standard output, an interrupted write tried again; the system's
// error number when it failed, else 0.
int writeStandardOutput(std::string_view bytes);

}  // namespace kova::platform
