#pragma once

#include <string>
#include <string_view>

namespace kova {

// Messages for a terminal in its own character set. The program's messages are UTF-8;
// where the locale's character set is another (LANG=C gives ASCII), they are shown with
// plain letters instead (platform/locale_charset.h asks the locale).

// UTF-8 text in ASCII: accented letters without their accents, the quotes and dashes as
// their plain forms, anything else (and every byte that is not UTF-8) as "?".
std::string asciiFromUtf8(std::string_view text);

// A text from outside the program (a command-line argument) as a message echoes it: the
// control characters (C0, DEL, C1) and the bytes that are no UTF-8 written as escapes
// ("\t", "\n", "\r", "\x1b", "\u009b", "\xff"), and a backslash doubled, so that an
// argument shown can neither move the cursor, set the terminal's title nor clear it, and
// reads as what was typed.
std::string escapeControls(std::string_view text);

}  // namespace kova
