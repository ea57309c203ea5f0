#include "stores/browser_history_store.h"

#include <emscripten.h>

#include <cstring>

// The length in UTF-8 bytes of the stored history, -1 when there is none (or no storage),
// and the history itself into `buffer`.
// (The JavaScript inside EM_JS is no C++ for clang-format.)
// clang-format off
EM_JS(int, kova_web_history_length, (), {
    try {
        const text = window.localStorage.getItem("kova.historial");
        return text === null ? -1 : lengthBytesUTF8(text);
    } catch (error) {
        return -1;
    }
});
EM_JS(void, kova_web_history_copy, (char* buffer, int size), {
    try {
        stringToUTF8(window.localStorage.getItem("kova.historial") || "", buffer, size);
    } catch (error) {
        stringToUTF8("", buffer, size);
    }
});

// Appends to the stored history what textToAppend gives for its last character (the page
// holds the item's lock across its read and write); resolves to whether it was stored.
EM_ASYNC_JS(int, kova_web_history_append, (const char* line, const char* header), {
    return (await Module.kovaPage.appendHistory(UTF8ToString(line), UTF8ToString(header))) ? 1 : 0;
});
// clang-format on

namespace kova {

std::optional<std::string> BrowserHistoryStore::read() {
    const int length = kova_web_history_length();
    if (length < 0) return std::nullopt;
    std::string history(static_cast<std::size_t>(length) + 1, '\0');
    kova_web_history_copy(history.data(), length + 1);
    history.resize(std::strlen(history.c_str()));  // shorter if it changed meanwhile
    return history;
}

bool BrowserHistoryStore::append(std::string_view line) {
    return kova_web_history_append(std::string(line).c_str(), std::string(kHistoryHeader).c_str()) != 0;
}

}  // namespace kova
