#include "saved/record_text.h"

#include "saved/record_format.h"

namespace kova {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;

}  // namespace

bool RecordTextReader::fill() {
    if (start_ >= kReadChunk) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kReadChunk);
    const ByteRead got = source_.read(buffer_.data() + had, kReadChunk);
    buffer_.resize(had + (got.error ? 0 : got.bytes));
    if (got.error) errorNumber_ = got.error;
    else if (got.bytes == 0) atEnd_ = true;
    return !got.error && got.bytes > 0;
}

RecordTextReader::Status RecordTextReader::next(std::string& line) {
    if (errorNumber_) return Status::ReadError;
    for (;;) {
        const std::size_t newline = buffer_.find('\n', start_);
        const std::size_t end = newline == std::string::npos ? buffer_.size() : newline;
        const bool crLf = end > start_ && buffer_[end - 1] == '\r';
        if (end - start_ - crLf > kMaxRecordLineBytes) {
            line.assign(buffer_, start_, kMaxRecordLineBytes);
            ++lineNumber_;
            return Status::LineTooLong;
        }
        // A line is given only once the end-of-file mark rule cannot reach it: with the
        // window's bytes read behind it, or once the rule has cut the text.
        const bool settled = textEnded_ || (newline != std::string::npos && buffer_.size() - (newline + 1) >= kEndMarkWindow);
        if (settled && (newline != std::string::npos || end > start_)) {
            const std::size_t stop = end - crLf;
            line.assign(buffer_, start_, stop - start_);
            start_ = newline == std::string::npos ? end : newline + 1;
            ++lineNumber_;
            return Status::Line;
        }
        if (textEnded_) return Status::End;
        if (atEnd_) {
            // Everything not given yet holds the file's last kEndMarkWindow bytes.
            buffer_.resize(start_ + nextRecordStart(std::string_view(buffer_).substr(start_)));
            textEnded_ = true;
            continue;
        }
        if (!fill() && errorNumber_) return Status::ReadError;
    }
}

}  // namespace kova
