#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kova {

// A 7 x 7 grid of cell values indexed [row][column], 0..6; only rows and columns 1..6
// are used, row 1 at the top. 0 is an empty cell, 1..12 a numbered piece, 1..4 a colour group.
using Board = std::array<std::array<std::int16_t, 7>, 7>;

// Where the two arms stand: 0..2 each, 1 being centred.
struct BarOffsets {
    std::int16_t xOffset = 1;  // horizontal arm, rows 3-4, columns xOffset+1..xOffset+4
    std::int16_t yOffset = 1;  // vertical arm, columns 3-4, rows yOffset+1..yOffset+4

    bool operator==(const BarOffsets&) const = default;
};

// True when the cell at `row`, `col` lies on one of the arms at these offsets.
bool isOnArms(int row, int col, const BarOffsets& offsets);

// The four move operators.
inline constexpr std::string_view kMoveLeft = "x-";   // horizontal arm towards column 1
inline constexpr std::string_view kMoveRight = "x+";  // horizontal arm towards column 6
inline constexpr std::string_view kMoveUp = "y+";     // vertical arm towards row 1
inline constexpr std::string_view kMoveDown = "y-";   // vertical arm towards row 6

// The grid of a layout: rows 1..6 by columns 1..6.
using LayoutGrid = std::array<std::array<std::int16_t, 6>, 6>;

// A board filled from a grid, row by row.
Board boardFromGrid(const LayoutGrid& grid);

// True when the legality rule allows `op` at these offsets (an arm never passes the end
// of its band); false for every text that is not an operator.
bool isMoveAllowed(std::string_view op, const BarOffsets& offsets);

// Slides an arm by one cell. An unknown operator, or one the legality rule refuses at the
// current offsets, changes nothing.
void applyMove(Board& position, BarOffsets& offsets, std::string_view op);

// True when every cell of rows and columns 1..6 of `position` equals that of `goal`.
bool isSolved(const Board& position, const Board& goal);

}  // namespace kova
