#pragma once

#include <string>
#include <string_view>

#include "language/translate.h"

namespace kova {

// Texts for the text screen. The code writes them in UTF-8 (the Spanish msgids of the
// catalogues, language/translate.h); the screen takes code page 437 bytes.

// UTF-8 text in code page 437; a character the code page lacks, or a byte that is no UTF-8,
// becomes "?".
std::string cp437FromUtf8(std::string_view text);

// Code page 437 text as UTF-8: every byte becomes a visible character (0 and 255 a blank),
// so that nothing read from a file or the screen reaches a terminal as a control code.
std::string utf8FromCp437(std::string_view text);

// The screen text of `msgid` in the current language, in code page 437.
std::string screenText(std::string_view msgid);

}  // namespace kova
