/*
 * Reads a number field strictly: empty text, a first zero with more behind it, leftover characters
 * and values outside 0 to the limit give nothing.
 */
#include "saved/state_number.h"

#include <charconv>
#include <system_error>

namespace kova {

std::optional<long long> readNumber(std::string_view text, long long most) {
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > most) return std::nullopt;
    return value;
}

}  // namespace kova
