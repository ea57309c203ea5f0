/*
 * Converts text for the screen one UTF-8 sequence at a time, and screenText applies that to the
 * translated message.
 */
#include "console/screen_text.h"

#include "console/cp437.h"

namespace kova {

std::string cp437FromUtf8(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // A sequence cut off by the end of the text counts as undecodable, so substr never yields
        // a shortened one.
        const auto decoded = at + length <= text.size() ? decodeUtf8(text.substr(at, length)) : std::nullopt;
        const int code = decoded && decoded->size() == 1 ? unicodeToCp437((*decoded)[0]) : -1;
        if (code < 0 && decoded && decoded->size() == 1 && (*decoded)[0] < 32) {
            bytes += static_cast<char>(lead);  // control characters pass as they are
        } else {
            bytes += code < 0 ? '?' : static_cast<char>(code);
        }
        // After a failed decode only one byte is skipped, so a valid character right behind a bad
        // byte still gets through.
        at += decoded ? length : 1;
    }
    return bytes;
}

std::string screenText(std::string_view msgid) { return cp437FromUtf8(tr(msgid)); }

}  // namespace kova
