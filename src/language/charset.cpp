/*
 * Turns UTF-8 text into forms fit for a terminal: one function reduces it to ASCII, the other
 * keeps it as UTF-8 but writes control characters and invalid bytes as escapes. Both walk the text
 * from the front with firstUtf8Character() and drop the bytes each step took, until nothing is
 * left.
 */
#include "language/charset.h"

#include <cstdio>

#include "language/utf8.h"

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

// A replacement may be longer than one letter, so it comes as a string. The C1 controls, U+0080 to
// U+009F, lie below the table and end up as "?".
const char* plainForm(char32_t c) {
    // The table starts at U+00A0: "é" is U+00E9, so entry 0x49, "e".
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
    while (!text.empty()) {
        const Utf8Character character = firstUtf8Character(text);
        if (!character.codePoint) {
            // Without a code point the length is 1, so each bad byte gives one "?" and the next
            // byte is tried afresh.
            plain += '?';
        } else if (*character.codePoint < 0x80) {
            plain += static_cast<char>(*character.codePoint);
        } else {
            plain += plainForm(*character.codePoint);
        }
        text.remove_prefix(character.length);
    }
    return plain;
}

std::string escapeControls(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    const auto escape = [&shown](const char* form, unsigned value) {
        char written[8];
        std::snprintf(written, sizeof written, form, value);
        shown += written;
    };
    while (!text.empty()) {
        const Utf8Character character = firstUtf8Character(text);
        if (!character.codePoint) {
            // Through unsigned char, since a negative char would widen and print as ffffffff
            // instead of ff.
            escape("\\x%02x", static_cast<unsigned char>(text.front()));
            text.remove_prefix(1);
            continue;
        }
        const char32_t c = *character.codePoint;
        if (c == U'\\') shown += "\\\\";
        else if (c == U'\t') shown += "\\t";
        else if (c == U'\n') shown += "\\n";
        else if (c == U'\r') shown += "\\r";
        else if (c < 0x20 || c == 0x7F) escape("\\x%02x", static_cast<unsigned>(c));
        else if (c >= 0x80 && c < 0xA0) escape("\\u%04x", static_cast<unsigned>(c));
        else shown.append(text.substr(0, character.length));
        text.remove_prefix(character.length);
    }
    return shown;
}

}  // namespace kova
