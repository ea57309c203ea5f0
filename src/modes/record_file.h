#pragma once

#include <string_view>

// Appends `record` to the file at `path`, creating it (mode 0644) when it is missing.
// When an end-of-file mark (byte 26) stands among the file's last 128 bytes, the record
// replaces the file from the first such mark on. The record goes out in one write, with
// the interrupting signals held back until it is done, so it is never half-written or
// mixed into another writer's append. Returns false when the file could not be opened or
// written; the file then holds exactly what it held before.
bool appendRecordFile(const char* path, std::string_view record);
