#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "puzzle/hints.h"
#include "puzzle/position_index.h"
#include "solve/solver.h"

namespace kova {

// NUMEROS hints without the hints' tables: the same exact search (IDA*) over a small
// pattern table (five pieces, read straight and turned half a circle: under a megabyte,
// built in a fraction of a second on one thread), whose weaker bound costs some thousand
// more positions a search, a few milliseconds. Its answers are those of the tables, move
// for move: any bound that never overestimates gives a shortest solution, and the search
// tries the moves in the same order whatever its bound, so the first shortest one it
// finds is the same. The browser runs it in a worker of its own (web/tables_worker.cpp).
// Throws std::bad_alloc when there is not the memory for its table.
std::unique_ptr<solve::NumberedSolver> smallPatternSolver();

// The hint of a position from the moves of its shortest solution.
Hint hintFromMoves(const std::vector<int>& moves);

// Hints and the score's optimum that do not wait for the NUMEROS tables: the tables
// answer once they are ready (COLORES always waits for its own), the search before. A
// search that is still on its way says how far the tables are.
class TablesOrSearch final : public HintSource {
public:
    // `askTables` says whether NUMEROS may ask the tables at all: the score's optimum
    // with hints off takes the search alone, so that no table is got ready for it.
    TablesOrSearch(HintSource& tables, HintSource& search, std::function<bool()> askTables = {})
        : tables_(tables), search_(search), askTables_(std::move(askTables)) {}

    Hint hintFor(Puzzle puzzle, const Board& position, const BarOffsets& offsets) override;

private:
    HintSource& tables_;
    HintSource& search_;
    std::function<bool()> askTables_;
};

}  // namespace kova
