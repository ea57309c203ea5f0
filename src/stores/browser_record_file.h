#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "saved/record_file.h"

namespace kova {

// kova.txt in the browser's local storage, under the key "kova.txt", one character a byte;
// the page appends to it under a lock, and only the file's last bytes pass through the module.
// It survives a reload; the page offers it for download and can clear it.
class BrowserRecordFile final : public RecordFile {
public:
    // Appends `record` by the record file's end-of-file rule. False, with the stored file as
    // it was, when the storage cannot be read or written (turned off, full).
    bool append(std::string_view record) override;
};

}  // namespace kova
