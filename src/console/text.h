#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kova {

// Text helpers over code page 437 byte strings.

// `count` blanks.
std::string spaces(int count);

// `count` copies of the first character of `text` (never empty).
std::string repeatChar(int count, std::string_view text);

// The first `count` characters, or the whole text when it is shorter.
std::string leftPart(std::string_view text, int count);

// The number text of the integer format: a blank or a minus sign, the digits, one blank.
std::string numberText(int value);

// The texts joined in order.
std::string joinTexts(std::initializer_list<std::string_view> parts);

}  // namespace kova
