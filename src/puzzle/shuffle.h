#pragma once

#include "puzzle/board.h"

namespace kova {

class RandomSource;

// Number of random two-piece swaps in a shuffle. Even, so that a numbered cross is always
// dealt as an even permutation: the only kind the moves can solve.
inline constexpr int kShuffleSwaps = 100;

// Scrambles `position` by kShuffleSwaps swaps of two different pieces drawn at random
// from rows and columns 2..5, taking its numbers from `random`.
// Meant for a freshly loaded layout with both arms centred; does not draw.
void shuffleBoard(RandomSource& random, Board& position);

}  // namespace kova
