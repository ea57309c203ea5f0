/*
 * Turns lines from a text editor into code page 437, and file text into quoted UTF-8 for messages,
 * leaving the decoding to decodeUtf8() and the quotation marks to quotedText().
 */
#include "saved/display_text.h"

#include <algorithm>
#include <optional>

#include "console/cp437.h"
#include "language/translate.h"

namespace kova {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string textFromEditor(std::string_view line) {
    if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    const std::optional<std::u32string> codePoints = decodeUtf8(line);
    if (!codePoints) return std::string(line);
    std::string cp437;
    bool beyondAscii = false;
    for (const char32_t c : *codePoints) {
        const int code = c < 0x80 ? static_cast<int>(c) : unicodeToCp437(c);
        // All or nothing: one character without a code page 437 byte returns the line unconverted,
        // less any byte order mark.
        if (code < 0) return std::string(line);
        beyondAscii = beyondAscii || c >= 0x80;
        cp437 += static_cast<char>(code);
    }
    return beyondAscii ? cp437 : std::string(line);
}

void convertFromEditor(std::string& line) {
    const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) line = textFromEditor(line);
}

std::string inQuotes(std::string_view text) {
    if (text.size() <= kExcerptBytes) return quotedText(utf8FromCp437(text));
    // Cut while each character is still one byte, so no UTF-8 sequence is split.
    return quotedText(utf8FromCp437(text.substr(0, kExcerptBytes)) + "\u2026");
}

}  // namespace kova
