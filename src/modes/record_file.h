#pragma once

#include <string>
#include <string_view>

namespace kova {

// The record file the study mode's G command appends to, in the current directory.
inline constexpr const char* kRecordFileName = "kova.txt";

// Appends `record` to the file at `path`, creating it (mode 0644) when it is missing.
// When an end-of-file mark (byte 26) stands among the file's last 128 bytes, the record
// replaces the file from the first such mark on; when the text before it ends without a
// line end, one goes first, so that the record starts on a line of its own. Writers take
// an exclusive lock on the file around the read of its tail, the truncation and the
// append, so that any number of them (in this program or others that lock) keep every
// record; a lock held by another for more than a few seconds fails the save. The record
// goes out in one write, with the interrupting signals held back until it is done, so it
// is never half-written or mixed into another writer's append. Returns false when the
// file could not be opened, locked or written, or is not a regular file (a FIFO or a
// device, which could hold the save up for ever); the file then holds exactly what it
// held before.
bool appendRecordFile(const char* path, std::string_view record);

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
    explicit AppendingRecordFile(std::string path = kRecordFileName) : path_(std::move(path)) {}
    bool append(std::string_view record) override { return appendRecordFile(path_.c_str(), record); }

private:
    std::string path_;
};

}  // namespace kova
