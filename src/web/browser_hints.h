#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "hints/table_hints.h"
#include "puzzle/position_index.h"
#include "solve/table_cache.h"

namespace kova {

// The browser's hints: the page's worker (page/kova-hints.js, kova-tables.js) loads each
// puzzle's tables from the browser's storage or builds them, and they come into this
// program's memory one by one; the hints themselves are the terminal's (TableHints). Like
// the terminal's, the COLORES tables are asked for as soon as hints are on, the NUMEROS
// tables with the first NUMEROS hint.
class BrowserHints final : public TableHints {
public:
    // Asks for the COLORES tables; called when hints are turned on.
    void start() { request(Puzzle::ColourGroups); }

private:
    void request(Puzzle puzzle) override;
    Arrival poll(Puzzle puzzle) override;
    FarArrival farPositions(Puzzle puzzle, int distance) override;

    // One puzzle's tables on their way from the page.
    struct Tables {
        bool requested = false;
        std::string failure;  // set when there are none
        std::vector<solve::TableBytes> arrived;
    };

    std::array<Tables, 2> tables_;  // indexed by Puzzle
    // The farthest positions, fetched by the page the first time a deal that far is asked
    // for, by puzzle and distance.
    std::map<std::pair<Puzzle, int>, std::vector<std::uint32_t>> far_;
};

// The NUMEROS search before the tables (hints/search_hints.h) in the page's search worker
// (page/kova-hints.js): a position asked for is Calculating until the worker's answer has
// come, which wakes the program; then every position along its shortest solution is known
// (the rest of a first shortest solution is the first shortest solution of the position
// it leads to), so that following the hints asks the worker nothing more.
class WorkerSearch final : public HintSource {
public:
    // Starts the worker and its table ahead of the first question.
    void prepare();
    Hint hintFor(Puzzle puzzle, const Board& position, const BarOffsets& offsets) override;

private:
    void takeAnswers();

    struct Known {
        int distance = 0;
        int firstMove = 0;
    };
    std::unordered_map<std::uint64_t, Known> known_;  // by the position's index
    std::vector<std::pair<int, CrossState>> asked_;   // the questions not answered yet, by id
    bool failed_ = false;
};

}  // namespace kova
