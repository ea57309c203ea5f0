#pragma once

#include "puzzle/board.h"

namespace kova {

// Which orders of the numbered pieces the moves can reach. Every move rotates two
// five-cell lines (an even permutation of the cells), and the free cells of a band never
// pass one another, so which free cell stands where depends on the offsets alone. Hence
// all arrangements reachable at one offset pair have one parity, that of any one path to
// it: half of the orders of the twelve pieces can never be reached.

// True when the pieces on the arms of `offsets`, read row by row, left to right, form an
// odd permutation of their order (the cell values are compared as numbers).
bool isOddArrangement(const Board& board, const BarOffsets& offsets);

// True when the arrangements that the moves reach at `offsets` are odd.
bool reachesOddArrangements(const BarOffsets& offsets);

// True when the numbered pieces on the arms of `offsets` have the parity that the moves
// reach there: some sequence of moves from the ordered cross leads to the position.
bool hasReachableParity(const Board& board, const BarOffsets& offsets);

}  // namespace kova
