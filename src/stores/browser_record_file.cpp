#include "stores/browser_record_file.h"

#include <emscripten.h>

#include <cstring>
#include <string_view>

#include "saved/record_format.h"

namespace {

// The last bytes of the stored file: the end-of-file mark's window and the byte before it,
// all that the record file's rules look at.
constexpr std::size_t kTailSize = kova::kEndMarkWindow + 1;
unsigned char tailBuffer[kTailSize];
// What goes between the kept part of the file and the record (a line end, or nothing).
char leadBuffer[4];

}  // namespace

// Where in the last `length` bytes of the stored file (in tailBuffer) the next record starts,
// with what goes before it in leadBuffer. The page asks while it appends, so that only those
// bytes pass through the module.
extern "C" EMSCRIPTEN_KEEPALIVE int kova_web_record_start(int length) {
    const std::string_view tail(reinterpret_cast<const char*>(tailBuffer), static_cast<std::size_t>(length));
    const std::size_t start = kova::nextRecordStart(tail);
    const std::string_view lead = kova::lineEndBeforeRecord(tail.substr(0, start));
    std::memcpy(leadBuffer, lead.data(), lead.size());
    leadBuffer[lead.size()] = '\0';
    return static_cast<int>(start);
}

// Appends the `length` bytes of `record` to the stored file (Module.kovaPage.appendRecord);
// resolves to whether it was stored. The page holds the file's lock across its read and
// write, so that two pages saving at once both keep their records.
EM_ASYNC_JS(int, kova_web_append_record,
            (const unsigned char* record, int length, unsigned char* tail, int tailSize, const char* lead), {
    let text = "";
    for (let i = 0; i < length; i += 8192) {
        text += String.fromCharCode.apply(null, HEAPU8.subarray(record + i, record + Math.min(length, i + 8192)));
    }
    // Where the record goes in the stored file, and what comes before it.
    const placeRecord = (stored) => {
        const last = stored.slice(-tailSize);
        // A character above U+00FF is no byte of the file's own; it is never the mark.
        for (let i = 0; i < last.length; i++) HEAPU8[tail + i] = Math.min(last.charCodeAt(i), 0xff);
        const start = stored.length - last.length + Module._kova_web_record_start(last.length);
        return { start, lead: UTF8ToString(lead) };
    };
    return (await Module.kovaPage.appendRecord(text, placeRecord)) ? 1 : 0;
});

namespace kova {

bool BrowserRecordFile::append(std::string_view record) {
    return kova_web_append_record(reinterpret_cast<const unsigned char*>(record.data()), static_cast<int>(record.size()),
                                  tailBuffer, static_cast<int>(kTailSize), leadBuffer) != 0;
}

}  // namespace kova
