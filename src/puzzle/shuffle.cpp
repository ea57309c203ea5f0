#include "puzzle/shuffle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "puzzle/random_source.h"

namespace kova {

namespace {

// A row or column in 2..5. The clamp only matters for a random source that breaks its
// promise of [0, 1); it keeps every draw on the board.
int drawLine(RandomSource& random) {
    const int line = 2 + static_cast<int>(std::floor(4.0 * random.unit()));
    return std::clamp(line, 2, 5);
}

int piecesInDrawSquare(const Board& position) {
    int pieces = 0;
    for (int row = 2; row <= 5; ++row)
        for (int col = 2; col <= 5; ++col)
            if (position[row][col] != 0) ++pieces;
    return pieces;
}

}  // namespace

void shuffleBoard(RandomSource& random, Board& position) {
    // Without two pieces to exchange the draws below would never end.
    if (piecesInDrawSquare(position) < 2) return;
    for (int swap = 0; swap < kShuffleSwaps; ++swap) {
        int row1 = 0;
        int col1 = 0;
        do {
            row1 = drawLine(random);
            col1 = drawLine(random);
        } while (position[row1][col1] == 0);
        int row2 = 0;
        int col2 = 0;
        do {
            row2 = drawLine(random);
            col2 = drawLine(random);
        } while (position[row2][col2] == 0 || (row2 == row1 && col2 == col1));
        std::swap(position[row1][col1], position[row2][col2]);
    }
}

}  // namespace kova
