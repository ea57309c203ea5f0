#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kova {

// The PC character set: every screen text is a byte string in code page 437.

// The Unicode character that shows code page 437 code `code` (0 and 255 show as a blank).
char32_t cp437ToUnicode(unsigned char code);

// The code page 437 code of a Unicode character, or -1 when the code page has none.
int unicodeToCp437(char32_t codePoint);

// The code points that `text` encodes in UTF-8; nothing when it is not UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text);

}  // namespace kova
