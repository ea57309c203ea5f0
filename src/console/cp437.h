#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "language/utf8.h"

namespace kova {

// The PC character set: every screen text is a byte string in code page 437.

// The Unicode character that shows code page 437 code `code` (0 and 255 show as a blank).
char32_t cp437ToUnicode(unsigned char code);

// The code page 437 code of a Unicode character, or -1 when the code page has none.
int unicodeToCp437(char32_t codePoint);

}  // namespace kova
