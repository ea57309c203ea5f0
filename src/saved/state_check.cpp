/*
 * Computes a CRC-32 with a table built at compile time, and uses it to append a check line to a
 * text and to verify one. Both directions format the sum with the same function, so the reader
 * compares plain text.
 */
#include "saved/state_check.h"

#include <array>

namespace kova {

namespace {

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ ((value & 1) ? 0xEDB88320u : 0);
        table[byte] = value;
    }
    return table;
}();

constexpr std::size_t kDigits = 8;

std::string hexOf(std::uint32_t value) {
    std::string text(kDigits, '0');
    // Fills from the right, four bits at a time, so the zeros in front stay: 0x1A gives
    // "0000001A".
    for (std::size_t i = kDigits; i-- > 0; value >>= 4) text[i] = "0123456789ABCDEF"[value & 15];
    return text;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) crc = kCrcTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string withCheckLine(std::string_view text, std::string_view label) {
    std::string checked(text);
    checked += label;
    checked += hexOf(crc32(text));
    checked += '\n';
    return checked;
}

CheckLine readCheckLine(std::string_view text, std::string_view label, std::string_view& body) {
    if (text.empty() || text.back() != '\n') return CheckLine::Missing;
    // Starts before the final line end to find the one that closes the previous line. With a
    // single character, size() - 2 would wrap around and find the final one itself.
    const std::size_t previousEnd = text.size() < 2 ? std::string_view::npos : text.rfind('\n', text.size() - 2);
    const std::size_t lineStart = previousEnd == std::string_view::npos ? 0 : previousEnd + 1;
    const std::string_view line = text.substr(lineStart, text.size() - 1 - lineStart);
    if (!line.starts_with(label)) return CheckLine::Missing;
    body = text.substr(0, lineStart);
    return line.substr(label.size()) == hexOf(crc32(body)) ? CheckLine::Sound : CheckLine::Wrong;
}

}  // namespace kova
