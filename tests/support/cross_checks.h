#pragma once

// Helpers for tests that look at the pieces on the cross.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/layouts.h"

namespace kova {

using CellPlace = std::pair<int, int>;  // (row, column)

// The puzzle's menu entry, for test messages.
inline std::string nameOf(Puzzle puzzle) { return puzzle == Puzzle::ColourGroups ? "COLORES" : "NUMEROS"; }

inline Board orderedCross(Puzzle puzzle = Puzzle::Numbers) { return boardFromGrid(layoutsOf(puzzle).start); }

// The twelve cells of the cross with both arms centred, row by row.
inline std::vector<CellPlace> crossCells() {
    std::vector<CellPlace> cells;
    const Board ordered = orderedCross();
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col)
            if (ordered[row][col] != 0) cells.emplace_back(row, col);
    return cells;
}

// True when the numbered pieces on the centred cross are an even permutation of their
// home cells (the ordered cross holds piece n on the n-th cross cell).
inline bool isEvenPermutation(const Board& position) {
    const auto cells = crossCells();
    std::vector<int> target;
    target.reserve(cells.size());
    for (auto [row, col] : cells) target.push_back(position[row][col] - 1);
    std::vector<bool> seen(target.size(), false);
    int transpositions = 0;
    for (std::size_t start = 0; start < target.size(); ++start) {
        int length = 0;
        for (std::size_t i = start; !seen[i]; i = static_cast<std::size_t>(target[i])) {
            seen[i] = true;
            ++length;
        }
        if (length > 0) transpositions += length - 1;
    }
    return transpositions % 2 == 0;
}

}  // namespace kova
