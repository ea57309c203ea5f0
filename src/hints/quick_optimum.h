#pragma once

#include <memory>

#include "puzzle/hints.h"
#include "solve/solver.h"

namespace kova {

// The optimum of one NUMEROS position without waiting for the hints' tables: while they are
// not ready, the same exact search over a small pattern table (five pieces, read straight
// and turned half a circle: under a megabyte, built in a fraction of a second on one thread),
// whose weaker bound costs a few thousand more positions a search, some milliseconds. The
// answer is exact either way: any bound that never overestimates gives the shortest
// solution. COLORES, and NUMEROS once its tables are ready, ask `tables` as hints do.
class QuickOptimum final : public HintSource {
public:
    explicit QuickOptimum(HintSource& tables) : tables_(tables) {}

    Hint hintFor(Puzzle puzzle, const Board& position, const BarOffsets& offsets) override;

private:
    HintSource& tables_;
    std::unique_ptr<solve::NumberedSolver> small_;  // built the first time it is needed
};

}  // namespace kova
