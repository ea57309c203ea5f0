/*
 * Converts text between code page 437 and UTF-8, for messages in one direction and for lines from
 * a text editor in the other. nextUtf8() decodes strictly, one character per call, so
 * textFromEditor() can give up on the whole line at the first misfit.
 */
#include "record/display_text.h"

#include <algorithm>
#include <optional>

#include "console/cp437.h"

namespace kova {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Writes one to three bytes, enough up to U+FFFF, which covers code page 437. U+00F1 becomes C3
// B1.
void appendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of UTF-8 text at `at`, which moves past it; nullopt where the bytes
// are not well-formed UTF-8 (overlong forms and surrogates included).
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || text.size() - at <= static_cast<std::size_t>(extra)) return std::nullopt;
    // The lead byte of a longer sequence keeps 5, 4 or 3 payload bits. For C3 B1 that is 3, and
    // the loop makes (3 << 6) | 0x31 = 0xF1.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(at + static_cast<std::size_t>(k)) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(at + static_cast<std::size_t>(k)) & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the two-byte minimum of 0x80, so it is refused.
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    at += static_cast<std::size_t>(extra) + 1;
    return c;
}

}  // namespace

std::string utf8FromCp437(std::string_view text) {
    std::string result;
    for (unsigned char byte : text) appendUtf8(result, cp437ToUnicode(byte));
    return result;
}

std::string textFromEditor(std::string_view line) {
    if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    std::string cp437;
    bool beyondAscii = false;
    for (std::size_t at = 0; at < line.size();) {
        const std::optional<char32_t> c = nextUtf8(line, at);
        const int code = !c ? -1 : *c < 0x80 ? static_cast<int>(*c) : unicodeToCp437(*c);
        // One misfit returns the line unconverted, less any byte order mark. It also keeps the
        // next line from reading an empty c.
        if (code < 0) return std::string(line);
        beyondAscii = beyondAscii || *c >= 0x80;
        cp437 += static_cast<char>(code);
    }
    return beyondAscii ? cp437 : std::string(line);
}

void convertFromEditor(std::string& line) {
    const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) line = textFromEditor(line);
}

std::string inQuotes(std::string_view text) {
    // The cut comes before the conversion, so the limit counts code page 437 bytes and cannot
    // split a UTF-8 sequence.
    if (text.size() <= kExcerptBytes) return "\u00ab" + utf8FromCp437(text) + "\u00bb";
    return "\u00ab" + utf8FromCp437(text.substr(0, kExcerptBytes)) + "\u2026\u00bb";
}

}  // namespace kova
