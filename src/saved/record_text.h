#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kova {

// What one read of a ByteSource gave: `bytes` bytes (none at the end), or a failure with
// the system's error number.
struct ByteRead {
    std::size_t bytes = 0;
    int error = 0;  // 0: no failure
};

// Where the bytes of a record file come from: read() gives up to `size` bytes.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual ByteRead read(char* buffer, std::size_t size) = 0;
};

// The lines of a record file read as a stream, so that memory stays bounded whatever the
// file holds: lines end with CR LF (or LF alone), the end-of-file mark rule ends the text,
// and a line longer than kMaxRecordLineBytes stops the reading.
class RecordTextReader {
public:
    // Far beyond any line of a record (the longest, a comment line, has 34 bytes).
    static constexpr std::size_t kMaxRecordLineBytes = 4096;

    enum class Status { Line, End, LineTooLong, ReadError };

    explicit RecordTextReader(ByteSource& source) : source_(source) {}

    // The next line into `line` (Status::Line); at the end of the text Status::End. After
    // LineTooLong `line` holds the line's first kMaxRecordLineBytes bytes, after ReadError
    // errorNumber() tells why; either ends the reading.
    Status next(std::string& line);
    // The number of the line last given, from 1.
    std::size_t lineNumber() const { return lineNumber_; }
    int errorNumber() const { return errorNumber_; }

private:
    // Reads more bytes into the buffer; false at the end of the source or on an error.
    bool fill();

    ByteSource& source_;
    std::string buffer_;
    std::size_t start_ = 0;       // the first byte not given yet
    bool atEnd_ = false;
    bool textEnded_ = false;      // the end-of-file mark rule has been applied
    int errorNumber_ = 0;
    std::size_t lineNumber_ = 0;
};

}  // namespace kova
