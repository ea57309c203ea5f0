/*
 * Each code page 437 byte is mapped to a Unicode code point, which is then written as one, two or
 * three UTF-8 bytes.
 */
#include "kova_solve/display_text.h"

#include "console/cp437.h"

namespace kova::solve {

std::string utf8FromCp437(std::string_view text) {
    std::string result;
    for (unsigned char byte : text) {
        const char32_t c = cp437ToUnicode(byte);
        if (c < 0x80) {
            result += static_cast<char>(c);
        } else if (c < 0x800) {
            result += static_cast<char>(0xC0 | (c >> 6));
            result += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Three bytes reach up to U+FFFF: U+2500 becomes E2 94 80.
            result += static_cast<char>(0xE0 | (c >> 12));
            result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return result;
}

}  // namespace kova::solve
