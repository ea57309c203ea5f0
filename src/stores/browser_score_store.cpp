#include "stores/browser_score_store.h"

#include <emscripten.h>


namespace {

// Far more than a sound text, which is under a hundred bytes; a longer one is damaged.
constexpr int kLongestText = 4096;
char textBuffer[4 * kLongestText + 1];

}  // namespace

// Copies the stored text into `buffer` in UTF-8; its length in characters, -1 when there is
// none (or no storage), kLongestText + 1 for one that is too long to be sound.
EM_JS(int, kova_web_score_read, (char* buffer, int size, int longest), {
    let text;
    try {
        text = window.localStorage.getItem("kova.marcador");
    } catch (error) {
        return -1;
    }
    if (text === null) return -1;
    if (text.length > longest) return longest + 1;
    stringToUTF8(text, buffer, size);
    return text.length;
});

EM_JS(int, kova_web_score_set_aside, (), {
    try {
        const text = window.localStorage.getItem("kova.marcador");
        if (text !== null) window.localStorage.setItem("kova.marcador.bad", text);
        window.localStorage.removeItem("kova.marcador");
        return 1;
    } catch (error) {
        return 0;
    }
});

namespace kova {

std::optional<std::string> BrowserScoreStore::read() {
    const int length = kova_web_score_read(textBuffer, sizeof textBuffer, kLongestText);
    if (length < 0) return std::nullopt;
    if (length > kLongestText) return std::string();  // damaged
    return std::string(textBuffer);
}

std::string BrowserScoreStore::setAside() { return kova_web_score_set_aside() ? "kova.marcador.bad" : ""; }

}  // namespace kova
