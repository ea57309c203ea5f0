/*
 * Converts between code points and UTF-8 bytes. firstUtf8Character() holds all the validity
 * checks, and decodeUtf8() applies it along a whole text, refusing the text at the first failure.
 */
#include "language/utf8.h"

namespace kova {

// Expects a valid code point, as it checks only the size: "é", U+00E9, becomes 0xC0 | 3 and 0x80 |
// 0x29, the bytes C3 A9.
void appendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

Utf8Character firstUtf8Character(std::string_view text) {
    if (text.empty()) return {};
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};  // by length: no overlong forms
    const auto lead = static_cast<unsigned char>(text[0]);
    // Length 0 marks a byte that can start nothing: a continuation byte (0x80 to 0xBF) or 0xF8 and
    // above.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || length > text.size()) return {};
    // The shift leaves the lead byte's payload bits: for E2 82 AC the mask is 0x0F, giving 2, and
    // the loop then makes 0x82 and 0x20AC, the euro sign.
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // C0 80 would decode to 0, below the 0x80 that two bytes must reach, so it is refused.
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return {};
    return {codePoint, length};
}

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string codePoints;
    while (!text.empty()) {
        const Utf8Character character = firstUtf8Character(text);
        if (!character.codePoint) return std::nullopt;
        codePoints += *character.codePoint;
        text.remove_prefix(character.length);
    }
    // An empty text gets here too and gives an empty string, not nullopt.
    return codePoints;
}

}  // namespace kova
