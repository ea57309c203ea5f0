#pragma once

#include <optional>
#include <string_view>

namespace kova {

// A number field of a state file (the kept game, the history): a whole decimal number from
// 0 to `most`, without signs, blanks or leading zeros, so that a damaged field is refused
// rather than read as another number.
std::optional<long long> readNumber(std::string_view text, long long most);

}  // namespace kova
