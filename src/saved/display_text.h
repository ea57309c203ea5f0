#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// utf8FromCp437, for the record's texts in messages, comes with this header.
#include "console/screen_text.h"

namespace kova {

// A line as a text editor may have saved it, as code page 437: a leading UTF-8 byte order
// mark is dropped, and a line that is UTF-8 with characters beyond ASCII, all of which
// code page 437 has, becomes their code page 437 bytes. Anything else is taken as it is.
std::string textFromEditor(std::string_view line);
// The same in place.
void convertFromEditor(std::string& line);

// How much of a line from a file a message quotes.
inline constexpr std::size_t kExcerptBytes = 40;

// Text from a file between quotation marks, as the messages show it; a longer text is cut
// after kExcerptBytes bytes and marked so.
std::string inQuotes(std::string_view text);

}  // namespace kova
