#include "puzzle/board.h"

#include <utility>

namespace kova {

namespace {

void exchange(Board& board, int r1, int c1, int r2, int c2) { std::swap(board[r1][c1], board[r2][c2]); }

}  // namespace

Board boardFromGrid(const LayoutGrid& grid) {
    Board board{};
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col) board[row][col] = grid[row - 1][col - 1];
    return board;
}

bool isOnArms(int row, int col, const BarOffsets& offsets) {
    const bool horizontal = (row == 3 || row == 4) && col > offsets.xOffset && col <= offsets.xOffset + 4;
    const bool vertical = (col == 3 || col == 4) && row > offsets.yOffset && row <= offsets.yOffset + 4;
    return horizontal || vertical;
}

bool isMoveAllowed(std::string_view op, const BarOffsets& offsets) {
    if (op == kMoveLeft) return offsets.xOffset > 0;
    if (op == kMoveRight) return offsets.xOffset < 2;
    if (op == kMoveUp) return offsets.yOffset > 0;
    if (op == kMoveDown) return offsets.yOffset < 2;
    return false;
}

void applyMove(Board& position, BarOffsets& offsets, std::string_view op) {
    // Offsets outside 0..2 could only come from a damaged state; refusing them keeps
    // every exchange inside rows and columns 0..6.
    if (offsets.xOffset < 0 || offsets.xOffset > 2 || offsets.yOffset < 0 || offsets.yOffset > 2) return;
    if (!isMoveAllowed(op, offsets)) return;
    const int x = offsets.xOffset;
    const int y = offsets.yOffset;
    // Each move rotates the five cells of each row (or column) of the arm and the free
    // cell ahead of it, as a run of neighbour exchanges.
    if (op == kMoveLeft) {
        for (int c = x + 1; c <= x + 4; ++c)
            for (int r = 3; r <= 4; ++r) exchange(position, r, c - 1, r, c);
        --offsets.xOffset;
    } else if (op == kMoveRight) {
        for (int c = x + 4; c >= x + 1; --c)
            for (int r = 3; r <= 4; ++r) exchange(position, r, c + 1, r, c);
        ++offsets.xOffset;
    } else if (op == kMoveUp) {
        for (int r = y + 1; r <= y + 4; ++r)
            for (int c = 3; c <= 4; ++c) exchange(position, r - 1, c, r, c);
        --offsets.yOffset;
    } else {
        for (int r = y + 4; r >= y + 1; --r)
            for (int c = 3; c <= 4; ++c) exchange(position, r + 1, c, r, c);
        ++offsets.yOffset;
    }
}

bool isSolved(const Board& position, const Board& goal) {
    bool solved = true;
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col)
            if (position[row][col] != goal[row][col]) solved = false;
    return solved;
}

}  // namespace kova
