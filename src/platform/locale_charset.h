#pragma once

#include <string>
#include <string_view>

namespace kova::platform {

// Whether the character set of the locale in force (after setlocale) is UTF-8.
bool localeUsesUtf8();

// `text` (UTF-8) as the locale's terminal shows it: itself under UTF-8, else with plain
// letters (asciiFromUtf8, language/charset.h).
std::string textForLocale(std::string_view text);

}  // namespace kova::platform
