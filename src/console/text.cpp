/*
 * Builds small strings for the text screen, treating a negative count as zero, because converted
 * straight to std::size_t it would become a huge length.
 */
#include "console/text.h"

#include <algorithm>

namespace kova {

std::string spaces(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), ' '); }

std::string repeatChar(int count, std::string_view text) {
    return std::string(static_cast<std::size_t>(std::max(count, 0)), text.empty() ? ' ' : text.front());
}

std::string leftPart(std::string_view text, int count) {
    return std::string(text.substr(0, static_cast<std::size_t>(std::max(count, 0))));
}

std::string numberText(int value) {
    // Widened before the sign changes, as negating the lowest int would overflow an int. 5 gives "
    // 5 " and -5 gives "-5 ".
    std::string digits = std::to_string(value < 0 ? -static_cast<long>(value) : static_cast<long>(value));
    return (value < 0 ? "-" : " ") + digits + " ";
}

std::string joinTexts(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (std::string_view part : parts) joined.append(part);
    return joined;
}

}  // namespace kova
