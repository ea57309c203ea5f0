#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace kova {

// A number field of a state file (the kept game, the history): a whole decimal number from
// 0 to `most`, without signs, blanks or leading zeros, so that a damaged field is refused
// rather than read as another number. Inline, as its callers' optimiser needs to see it
// (GCC 12 in Release otherwise warns that the optionals it fills may be uninitialised).
inline std::optional<long long> readNumber(std::string_view text, long long most) {
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > most) return std::nullopt;
    return value;
}

}  // namespace kova
