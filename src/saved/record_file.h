#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace kova {

// The record file the study mode's G command appends to, in the current directory.
inline constexpr const char* kRecordFileName = "kova.txt";

// Appends `record` to the file at `path` (a link's target, when it is a link), creating it
// (mode 0644) when it is missing. When an end-of-file mark (byte 26) stands among the
// file's last 128 bytes, the record replaces the file from the first such mark on; when the
// text before it ends without a line end, one goes first, so that the record starts on a
// line of its own.
//
// The new file is written beside the old one and renamed into its place, keeping its
// permissions and owner, so that the file holds the old records or the old and the new
// ones whenever the program ends, even killed. Where that cannot be done (a directory
// that takes no new file, a file of several hard links or of an owner this program
// cannot give a file, a disk without room for a second copy of the file) the record is
// appended in place, as the only way to save there.
//
// Writers take an exclusive lock on the file around the read of its tail and its
// replacement, and take it again on the new file when the one they locked was replaced
// meanwhile, so that any number of them (in this program or others that lock) keep every
// record. A lock held by another for more than a few seconds fails the save, as does an
// ending signal (interrupt, termination, hang-up) that comes while it waits; the signals
// are otherwise held back until the save is done. Returns false when the file could not
// be opened, locked or written, or is not a regular file (a FIFO or a device, which could
// hold the save up for ever); the file then holds exactly what it held before.
bool appendRecordFile(platform::FileSystem& files, const std::string& path, std::string_view record);

// Where the study mode's records go.
class RecordFile {
public:
    virtual ~RecordFile() = default;
    // Adds one record after those stored before; false when it could not be stored, and
    // then nothing stored before is lost.
    virtual bool append(std::string_view record) = 0;
};

// The terminal game's record file: a file appended to by appendRecordFile.
class AppendingRecordFile final : public RecordFile {
public:
    explicit AppendingRecordFile(std::string path = kRecordFileName,
                                 platform::FileSystem& files = platform::systemFileSystem())
        : files_(files), path_(std::move(path)) {}
    bool append(std::string_view record) override { return appendRecordFile(files_, path_, record); }

private:
    platform::FileSystem& files_;
    std::string path_;
};

}  // namespace kova
