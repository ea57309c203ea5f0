#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kova {

// UTF-8, as every text of the program is written and as the terminal, the page and the
// messages take it.

// Appends the UTF-8 form of the code point `c`.
void appendUtf8(std::string& text, char32_t c);

// One character at the start of a text: its code point, or none when the text does not start
// with a whole, valid UTF-8 character (an overlong form, a surrogate, a stray or cut-short
// byte); `length` is how many bytes it takes, 1 for none.
struct Utf8Character {
    std::optional<char32_t> codePoint;
    std::size_t length = 1;
};
Utf8Character firstUtf8Character(std::string_view text);

// The code points that `text` encodes in UTF-8; nothing when it is not UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text);

// How many bytes the character that `lead` starts takes, as its high bits announce it (for a
// character cut short between two reads); 1 for a byte that starts none.
constexpr std::size_t utf8Length(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

// Whether `byte` goes on a character that an earlier byte started.
constexpr bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace kova
