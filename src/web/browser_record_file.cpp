#include "web/browser_record_file.h"

#include <emscripten.h>

#include <cstdlib>

#include "record/record_format.h"

// The stored file as malloc'd bytes (its length in *length), or null when the storage
// cannot be read. The page keeps one character a byte.
EM_JS(unsigned char*, kova_web_read_records, (int* length), {
    const file = Module.kovaPage.readRecords();
    if (file === null) return 0;
    const bytes = _malloc(file.length + 1);
    for (let i = 0; i < file.length; i++) HEAPU8[bytes + i] = file.charCodeAt(i);
    HEAP32[length >> 2] = file.length;
    return bytes;
});
// Replaces the stored file with `length` bytes; false when the storage refused them.
EM_JS(int, kova_web_write_records, (const unsigned char* bytes, int length), {
    let file = "";
    for (let i = 0; i < length; i += 8192) {
        file += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(length, i + 8192)));
    }
    return Module.kovaPage.writeRecords(file) ? 1 : 0;
});

namespace kova {

bool BrowserRecordFile::append(std::string_view record) {
    int length = 0;
    unsigned char* stored = kova_web_read_records(&length);
    if (!stored) return false;
    // The record file's end-of-file mark rule decides where the record goes.
    const std::string_view file(reinterpret_cast<const char*>(stored), static_cast<std::size_t>(length));
    std::string updated(file.substr(0, nextRecordStart(file)));
    updated += lineEndBeforeRecord(updated);
    updated += record;
    std::free(stored);
    return kova_web_write_records(reinterpret_cast<const unsigned char*>(updated.data()),
                                  static_cast<int>(updated.size())) != 0;
}

}  // namespace kova
