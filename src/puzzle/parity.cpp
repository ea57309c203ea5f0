/*
 * Decides reachability by comparing inversion parity: the given arrangement against one obtained
 * by walking real moves from the ordered cross to the same offsets.
 */
#include "puzzle/parity.h"

#include <vector>

#include "puzzle/layouts.h"

namespace kova {

bool isOddArrangement(const Board& board, const BarOffsets& offsets) {
    std::vector<int> pieces;
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col)
            if (isOnArms(row, col, offsets)) pieces.push_back(board[row][col]);
    int inversions = 0;
    // Counts the pairs standing in the wrong order: 2, 1, 3 has one, so it is odd, while 2, 3, 1
    // has two and is even.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j) inversions += pieces[i] > pieces[j];
    return inversions % 2 != 0;
}

bool reachesOddArrangements(const BarOffsets& offsets) {
    // The loops below end only when they meet the target, so offsets outside 0..2 are answered
    // here.
    if (offsets.xOffset < 0 || offsets.xOffset > 2 || offsets.yOffset < 0 || offsets.yOffset > 2) return false;
    // One path from the ordered cross: the horizontal arm first, then the vertical one.
    Board board = boardFromGrid(kNumberedCross);
    BarOffsets at;
    while (at.xOffset != offsets.xOffset) applyMove(board, at, at.xOffset < offsets.xOffset ? kMoveRight : kMoveLeft);
    while (at.yOffset != offsets.yOffset) applyMove(board, at, at.yOffset < offsets.yOffset ? kMoveDown : kMoveUp);
    return isOddArrangement(board, at);
}

bool hasReachableParity(const Board& board, const BarOffsets& offsets) {
    return isOddArrangement(board, offsets) == reachesOddArrangements(offsets);
}

}  // namespace kova
