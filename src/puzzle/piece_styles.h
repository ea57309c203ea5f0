#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kova {

// How a cell value looks: its two-character label and the background colour of its box,
// indexed by the value. The number tables serve NUMEROS and ESTUDIO, the group tables
// COLORES (and the reference patches); the file labels serve the record file.
struct PieceStyles {
    std::array<std::string_view, 13> numberLabels{};
    std::array<std::int16_t, 13> numberColours{};
    std::array<std::string_view, 13> fileLabels{};
    std::array<std::string_view, 5> groupLabels{};
    std::array<std::int16_t, 5> groupColours{};
};

// Index 0 is the empty cell: blank on light grey. Each numbered piece takes the colour of
// the group whose quadrant is its home (1, 3, 4 blue; 2, 5, 6 brown; 7, 8, 11 red; 9, 10, 12 green).
inline constexpr PieceStyles kPieceStyles = {
    {"  ", " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10", "11", "12"},
    {7, 1, 6, 1, 1, 6, 6, 4, 4, 2, 2, 4, 2},
    {"  ", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"},
    {"  ", "  ", "  ", "  ", "  "},
    {7, 1, 6, 4, 2},
};

// The colour groups' marks, for a board that shows them (by index 1..4, as groupColours):
// a card suit of code page 437, twice, in the colour that stands out most from the group's
// own: spades on blue, diamonds on brown, hearts on red, white; clubs on green, black.
struct GroupMark {
    std::string_view label;
    std::int16_t colour;
};
inline constexpr std::array<GroupMark, 5> kGroupMarks = {{
    {"  ", 7}, {"\x06\x06", 15}, {"\x04\x04", 15}, {"\x03\x03", 15}, {"\x05\x05", 0},
}};

}  // namespace kova
