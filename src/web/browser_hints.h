#pragma once

#include <array>
#include <string>
#include <vector>

#include "hints/table_hints.h"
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

    // One puzzle's tables on their way from the page.
    struct Tables {
        bool requested = false;
        std::string failure;  // set when there are none
        std::vector<solve::TableBytes> arrived;
    };

    std::array<Tables, 2> tables_;  // indexed by Puzzle
};

}  // namespace kova
