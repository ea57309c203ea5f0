#pragma once

#include <memory>
#include <string>
#include <vector>

#include "puzzle/distance_deal.h"
#include "puzzle/hints.h"
#include "solve/solver.h"
#include "solve/table_cache.h"

namespace kova {

// Exact hints in the browser, from the same solvers as the terminal's. The page's worker
// (page/kova-hints.js, kova-tables.js) loads each puzzle's tables from the browser's
// storage or builds them; the tables come into this program's memory one by one, and the
// answers are then found here, at once. Like the terminal's hints, the COLORES tables are
// asked for as soon as hints are on, the NUMEROS tables with the first NUMEROS hint; the
// panel shows how far they are meanwhile, and asking never waits. The same tables deal
// positions at a chosen distance.
class BrowserHints final : public HintSource, public DistanceDealSource {
public:
    // Asks for the COLORES tables; called when hints are turned on.
    void start();

    Hint hintFor(int mode, const Board& position, const BarOffsets& offsets) override;
    DistanceDeal dealAt(Puzzle puzzle, int distance, RandomSource& random) override;

private:
    // One puzzle's tables on their way from the page.
    struct Arrival {
        bool requested = false;
        std::string failure;  // set when there are none
        std::vector<solve::TableBytes> tables;
    };

    // Asks for the tables of a puzzle once.
    static void request(Arrival& arrival, bool colours);
    // Takes the tables that have come; true once all have.
    static bool collect(Arrival& arrival, bool colours, std::string& note);

    Arrival colours_;
    Arrival numbered_;
    std::unique_ptr<solve::ColourSolver> colourSolver_;
    std::unique_ptr<solve::NumberedSolver> numberedSolver_;
};

}  // namespace kova
