/*
 * Builds a puzzle's starting and goal boards from its constant grids.
 */
#include "puzzle/layouts.h"

namespace kova {

void loadLayouts(Puzzle puzzle, Board& position, Board& goal) {
    position = boardFromGrid(layoutsOf(puzzle).start);
    goal = boardFromGrid(layoutsOf(puzzle).goal);
}

}  // namespace kova
