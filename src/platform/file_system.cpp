/*
 * Reads a small file through the FileSystem interface in one go: open, check, read, close.
 */
#include "platform/file_system.h"

namespace kova::platform {

WholeFile readWholeFile(FileSystem& files, const std::string& path, std::uint64_t largest) {
    WholeFile read;
    const int file = files.openForReading(path);
    if (file < 0) {
        read.outcome =
            files.lastError() == FileError::Missing ? WholeFile::Outcome::Missing : WholeFile::Outcome::Unreadable;
        return read;
    }
    FileStatus status;
    if (!files.status(file, status)) {
        // The open handle is checked, not the path, so what is measured is what is read; the limit
        // holds before memory is taken for the text.
        read.outcome = WholeFile::Outcome::Unreadable;
    } else if (!status.regular || status.size > largest) {
        read.outcome = WholeFile::Outcome::NotAFileOrTooLarge;
    } else {
        read.text.resize(static_cast<std::size_t>(status.size));  // at most `largest`
        const bool whole = files.readAt(file, 0, std::span<char>(read.text.data(), read.text.size()));
        read.outcome = whole ? WholeFile::Outcome::Read : WholeFile::Outcome::Unreadable;
        // A failed read may have filled part of it.
        if (!whole) read.text.clear();
    }
    files.close(file);
    return read;
}

}  // namespace kova::platform
