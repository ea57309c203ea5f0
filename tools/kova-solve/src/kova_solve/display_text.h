#pragma once

#include <string>
#include <string_view>

namespace kova::solve {

// Code page 437 text as UTF-8 for the terminal. Every byte becomes a visible character,
// so nothing read from a file can reach the terminal as a control code.
std::string utf8FromCp437(std::string_view text);

// Text from a file between angle quotes, as the messages show it.
inline std::string inQuotes(std::string_view text) { return "\u00ab" + utf8FromCp437(text) + "\u00bb"; }

}  // namespace kova::solve
