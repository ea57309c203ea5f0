#pragma once

#include <string>
#include <string_view>

namespace kova {

// The record file the study mode's G command appends to, in the current directory.
inline constexpr const char* kRecordFileName = "kova.txt";

// Appends `record` to the file at `path`, creating it (mode 0644) when it is missing.
// When an end-of-file mark (byte 26) stands among the file's last 128 bytes, the record
// replaces the file from the first such mark on. The record goes out in one write, with
// the interrupting signals held back until it is done, so it is never half-written or
// mixed into another writer's append. Returns false when the file could not be opened or
// written; the file then holds exactly what it held before.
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
