#pragma once

#include <array>
#include <cstddef>

#include "puzzle/board.h"

namespace kova {

// The two puzzles played on the cross: twelve numbered pieces, each with a home of its
// own, or four colour groups of three alike pieces, any of which may take a home of its
// group. The puzzle decides the layouts and how the pieces look.
enum class Puzzle { Numbers, ColourGroups };

struct LayoutPair {
    LayoutGrid start;
    LayoutGrid goal;
};

// The numbered cross, ordered, both arms centred.
inline constexpr LayoutGrid kNumberedCross = {{
    {0, 0, 0, 0, 0, 0},
    {0, 0, 1, 2, 0, 0},
    {0, 3, 4, 5, 6, 0},
    {0, 7, 8, 9, 10, 0},
    {0, 0, 11, 12, 0, 0},
    {0, 0, 0, 0, 0, 0},
}};

// The grouped cross: each colour group fills one quadrant.
inline constexpr LayoutGrid kGroupedCross = {{
    {0, 0, 0, 0, 0, 0},
    {0, 0, 1, 2, 0, 0},
    {0, 1, 1, 2, 2, 0},
    {0, 3, 3, 4, 4, 0},
    {0, 0, 3, 4, 0, 0},
    {0, 0, 0, 0, 0, 0},
}};

// The layouts of each puzzle, indexed by Puzzle: start and goal are the ordered cross.
inline constexpr std::array<LayoutPair, 2> kLayouts = {{
    {kNumberedCross, kNumberedCross},  // Puzzle::Numbers
    {kGroupedCross, kGroupedCross},    // Puzzle::ColourGroups
}};

constexpr const LayoutPair& layoutsOf(Puzzle puzzle) { return kLayouts[static_cast<std::size_t>(puzzle)]; }

// Fills `position` with the start grid and `goal` with the goal grid of the puzzle's
// layouts, both boards built anew.
void loadLayouts(Puzzle puzzle, Board& position, Board& goal);

}  // namespace kova
