/*
 * Shows UTF-8 text on a terminal of another character set. The text is decoded one character at a
 * time, and each character above ASCII becomes a short plain string, from a table for U+00A0 to
 * U+00FF or from a switch for some quotes, dashes and arrows. textForLocale converts only when the
 * C library names a codeset other than "UTF-8".
 */
#include "language/charset.h"

#include <langinfo.h>

#include <cstring>

namespace kova {

namespace {

// U+00A0 to U+00FF in plain letters.
constexpr const char* kLatin1[96] = {
    " ", "!", "c", "L", "o", "Y", "|", "S", "\"", "(c)", "a", "\"", "-", "-", "(R)", "-",
    "o", "+-", "2", "3", "'", "u", "P", ".", ",", "1", "o", "\"", "1/4", "1/2", "3/4", "?",
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "x", "O", "U", "U", "U", "U", "Y", "Th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "/", "o", "u", "u", "u", "u", "y", "th", "y",
};

// A replacement can be longer than one character ("1/4" for U+00BC), so the plain text may take
// more columns than the original.
const char* plainForm(char32_t c) {
    if (c >= 0xA0 && c <= 0xFF) return kLatin1[c - 0xA0];
    switch (c) {
        case U'\u2018': case U'\u2019': return "'";
        case U'\u201C': case U'\u201D': return "\"";
        case U'\u2013': case U'\u2014': case U'\u2212': return "-";
        case U'\u2026': return "...";
        case U'\u2190': return "<-";
        case U'\u2192': return "->";
        case U'\u2191': return "^";
        case U'\u2193': return "v";
        default: return "?";
    }
}

}  // namespace

std::string asciiFromUtf8(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            plain += static_cast<char>(lead);
            ++i;
            continue;
        }
        // Length 0 marks a byte that cannot begin a sequence, such as a continuation byte. For C3
        // A9 the length is 2, and c goes from 0x03 to (0x03 << 6) | 0x29 = 0xE9, shown as "e".
        const std::size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
        char32_t c = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
        bool sound = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; sound && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            sound = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Only one byte is skipped, so the byte that broke the sequence is read again as a
        // possible start: C3 followed by "a" gives "?a".
        if (!sound) {
            plain += '?';
            ++i;
            continue;
        }
        plain += plainForm(c);
        i += length;
    }
    return plain;
}

bool localeUsesUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && std::strcmp(codeset, "UTF-8") == 0;
}

std::string textForLocale(std::string_view text) { return localeUsesUtf8() ? std::string(text) : asciiFromUtf8(text); }

}  // namespace kova
