#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kova {

// The check line that ends a state file (the kept game, the score's best results): a label,
// then the CRC-32 of every byte before the line in eight capital hexadecimal digits, then a
// line end. It is the file's end mark too, so that a file cut anywhere, even at a line end,
// or changed in any byte, is told from a whole one.

// The CRC-32 of `bytes`, as zlib's crc32() computes it (polynomial 0xEDB88320, reflected).
std::uint32_t crc32(std::string_view bytes);

// `text` followed by its check line.
std::string withCheckLine(std::string_view text, std::string_view label);

enum class CheckLine {
    Missing,  // the last line is no check line of this label (a file written without one)
    Sound,    // it is, and it checks every byte before it
    Wrong,    // it is, and does not: the file is damaged
};

// Reads the check line at the end of `text`; unless it is Missing, `body` is then what lies
// before it.
CheckLine readCheckLine(std::string_view text, std::string_view label, std::string_view& body);

}  // namespace kova
