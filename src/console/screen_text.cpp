/*
 * Converts text between UTF-8 and code page 437 one character at a time, and fetches a message's
 * translation through tr() before converting it for the screen.
 */
#include "console/screen_text.h"

#include "console/cp437.h"

namespace kova {

std::string cp437FromUtf8(std::string_view text) {
    std::string bytes;
    // Enough room, since each character adds one byte and takes up at least one.
    bytes.reserve(text.size());
    while (!text.empty()) {
        const Utf8Character character = firstUtf8Character(text);
        const int code = character.codePoint ? unicodeToCp437(*character.codePoint) : -1;
        if (code < 0 && character.codePoint && *character.codePoint < 32) {
            bytes += text[0];  // control characters pass as they are
        } else {
            bytes += code < 0 ? '?' : static_cast<char>(code);
        }
        // The loop ends only if the length is at least 1, even for a byte that is no UTF-8.
        text.remove_prefix(character.length);
    }
    return bytes;
}

std::string utf8FromCp437(std::string_view text) {
    std::string result;
    for (const char byte : text) appendUtf8(result, cp437ToUnicode(static_cast<unsigned char>(byte)));
    return result;
}

std::string screenText(std::string_view msgid) { return cp437FromUtf8(tr(msgid)); }

}  // namespace kova
