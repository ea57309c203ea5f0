#pragma once

// Shuffles a test can deal: the random numbers that make the shuffle give a chosen position.

#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "console/pc_key.h"
#include "puzzle/board.h"
#include "puzzle/shuffle.h"
#include "support/cross_checks.h"

namespace kova {

// The random numbers with which the shuffle picks `cell`: row first, then column.
inline void appendDraw(std::vector<double>& script, CellPlace cell) {
    script.push_back((cell.first - 2) / 4.0 + 0.125);
    script.push_back((cell.second - 2) / 4.0 + 0.125);
}

// A random script under which the shuffle makes exactly `swaps`, padded to the full count
// with pairs of swaps of (2, 3) and (2, 4) that cancel out.
inline std::vector<double> shuffleScript(const std::vector<std::pair<CellPlace, CellPlace>>& swaps) {
    EXPECT_EQ((kShuffleSwaps - static_cast<int>(swaps.size())) % 2, 0);
    std::vector<double> script;
    for (const auto& [first, second] : swaps) {
        appendDraw(script, first);
        appendDraw(script, second);
    }
    for (int i = static_cast<int>(swaps.size()); i < kShuffleSwaps; ++i) {
        appendDraw(script, {2, 3});
        appendDraw(script, {2, 4});
    }
    return script;
}

// The swaps that turn the ordered cross into `target`, a rearrangement of its pieces.
inline std::vector<std::pair<CellPlace, CellPlace>> swapsTo(const Board& target) {
    Board board = orderedCross(Puzzle::Numbers);
    std::vector<std::pair<CellPlace, CellPlace>> swaps;
    const auto cells = crossCells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto [row, col] = cells[i];
        if (board[row][col] == target[row][col]) continue;
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            const auto [r, c] = cells[j];
            if (board[r][c] == target[row][col]) {
                std::swap(board[row][col], board[r][c]);
                swaps.push_back({cells[i], cells[j]});
                break;
            }
        }
    }
    EXPECT_EQ(board, target);
    return swaps;
}

// A scramble that brings both arms back to the centre, so a shuffle can deal its result.
inline const std::vector<std::string_view> kScramble = {kMoveLeft, kMoveUp,    kMoveRight, kMoveDown,
                                                 kMoveRight, kMoveUp, kMoveLeft, kMoveDown};
// The position the scramble leaves, with both arms back in the centre.
inline Board scrambledCross() {
    Board board = orderedCross(Puzzle::Numbers);
    BarOffsets offsets;
    for (std::string_view op : kScramble) applyMove(board, offsets, op);
    EXPECT_EQ(offsets, BarOffsets{});
    return board;
}

// The arrows that undo the scramble, last move first.
inline const std::vector<PcKey> kUnscrambleKeys = {kKeyUp,   kKeyRight, kKeyDown, kKeyLeft,
                                                   kKeyUp,   kKeyLeft,  kKeyDown, kKeyRight};

}  // namespace kova
