#include "language/charset.h"

#include <langinfo.h>

#include <cstdio>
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

// The length of the UTF-8 character of `text` at `at`, its code point in `c`; 0 for a
// byte there that starts none (a lone or cut sequence, an overlong form, a surrogate, a
// code point past U+10FFFF).
std::size_t utf8Character(std::string_view text, std::size_t at, char32_t& c) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    const std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    c = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string asciiFromUtf8(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t length = utf8Character(text, i, c);
        if (length == 0) {
            plain += '?';
            ++i;
            continue;
        }
        if (c < 0x80) plain += static_cast<char>(c);
        else plain += plainForm(c);
        i += length;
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
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t length = utf8Character(text, i, c);
        if (length == 0) {
            escape("\\x%02x", static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (c == U'\\') shown += "\\\\";
        else if (c == U'\t') shown += "\\t";
        else if (c == U'\n') shown += "\\n";
        else if (c == U'\r') shown += "\\r";
        else if (c < 0x20 || c == 0x7F) escape("\\x%02x", static_cast<unsigned>(c));
        else if (c >= 0x80 && c < 0xA0) escape("\\u%04x", static_cast<unsigned>(c));
        else shown.append(text.substr(i, length));
        i += length;
    }
    return shown;
}

bool localeUsesUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && std::strcmp(codeset, "UTF-8") == 0;
}

std::string textForLocale(std::string_view text) { return localeUsesUtf8() ? std::string(text) : asciiFromUtf8(text); }

}  // namespace kova
