/*
 * Builds deals and ties them to a numbering of positions. orderedDeal gives the board that
 * shuffledDeal scrambles in place. indexOfDeal passes isReachable before it converts the board to
 * a state, so only positions the moves can produce are numbered; dealAtIndex goes the other way
 * after a range check.
 */
#include "puzzle/deal.h"

#include <algorithm>
#include <array>

#include "puzzle/parity.h"
#include "puzzle/position_index.h"
#include "puzzle/shuffle.h"

namespace kova {

Deal orderedDeal(Puzzle puzzle) {
    Deal deal{puzzle, boardFromGrid(layoutsOf(puzzle).start), BarOffsets{1, 1}};
    return deal;
}

Deal shuffledDeal(Puzzle puzzle, RandomSource& random) {
    Deal deal = orderedDeal(puzzle);
    shuffleBoard(random, deal.position);
    return deal;
}

bool isReachable(const Deal& deal) {
    const BarOffsets& at = deal.offsets;
    if (at.xOffset < 0 || at.xOffset > 2 || at.yOffset < 0 || at.yOffset > 2) return false;
    // The pieces on the arms, sorted, must be those of the ordered cross; every other cell empty.
    std::array<std::int16_t, kSlotCount> pieces{};
    std::array<std::int16_t, kSlotCount> wanted{};
    const Board ordered = boardFromGrid(layoutsOf(deal.puzzle).goal);
    int slot = 0;
    int orderedSlot = 0;
    // Starting at 0 also refuses a piece in the unused row or column 0.
    for (int row = 0; row <= 6; ++row)
        for (int col = 0; col <= 6; ++col) {
            if (ordered[row][col] != 0) wanted[orderedSlot++] = ordered[row][col];
            if (row > 0 && col > 0 && isOnArms(row, col, at)) {
                // The arms cover 8 + 8 - 4 = 12 cells at every offset pair let through above.
                pieces[slot++] = deal.position[row][col];
            } else if (deal.position[row][col] != 0) {
                return false;
            }
        }
    std::sort(pieces.begin(), pieces.end());
    std::sort(wanted.begin(), wanted.end());
    if (pieces != wanted) return false;
    // Colour groups need no parity test: exchanging two equal pieces flips the parity but leaves
    // the same board.
    return deal.puzzle == Puzzle::ColourGroups || hasReachableParity(deal.position, at);
}

std::optional<std::uint64_t> indexOfDeal(const Deal& deal) {
    if (!isReachable(deal)) return std::nullopt;
    return indexOfState(deal.puzzle, stateFromBoard(deal.position, deal.offsets));
}

std::optional<Deal> dealAtIndex(Puzzle puzzle, std::uint64_t index) {
    if (index >= positionCount(puzzle)) return std::nullopt;
    const CrossState state = stateAtIndex(puzzle, index);
    return Deal{puzzle, boardOf(state), offsetsOf(state.offset)};
}

}  // namespace kova
