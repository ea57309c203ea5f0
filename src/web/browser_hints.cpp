/*
 * Carries each puzzle's tables from the page into program memory and builds a solver from them.
 * One request goes to the page per puzzle; from then on repeated polls do the work, taking over
 * whatever tables are waiting and answering Calculating until the page has no more to come, then
 * Ready. Tables taken so far stay in tables_ between polls, and so does the text of a failure,
 * which later polls repeat without asking the page again.
 */
#include "web/browser_hints.h"

#include <emscripten.h>

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "solve/standard_tables.h"

// The page side is window.kovaHints.tables (page/kova-hints.js), which only carries the
// worker's bytes and notes: `colours` is 0 for NUMEROS, 1 for COLORES.
EM_JS(void, kova_web_tables_request, (int colours), { window.kovaHints.tables.request(colours); });
EM_JS(int, kova_web_tables_poll, (int colours), { return window.kovaHints.tables.poll(colours); });
// A double holds whole sizes exactly up to 2^53, where an int would end at 2^31 - 1.
EM_JS(double, kova_web_tables_next_size, (int colours), { return window.kovaHints.tables.nextSize(colours); });
EM_JS(void, kova_web_tables_take, (int colours, std::uint8_t* target), {
    window.kovaHints.tables.take(colours, HEAPU8, target);
});
EM_JS(void, kova_web_tables_note, (int colours, char* buffer, int size), {
    stringToUTF8(window.kovaHints.tables.note(colours), buffer, size);
});

namespace kova {

namespace {

constexpr int kNoteBytes = 64;  // far more than a panel line

// What kova_web_tables_poll says.
constexpr int kNoTables = -1;
constexpr int kComing = 0;
constexpr int kTableWaits = 1;

int colourFlag(Puzzle puzzle) { return puzzle == Puzzle::ColourGroups ? 1 : 0; }

std::string noteOf(Puzzle puzzle) {
    char buffer[kNoteBytes] = {};
    // stringToUTF8 counts the closing zero in the size, so at most 63 bytes of the note arrive.
    kova_web_tables_note(colourFlag(puzzle), buffer, kNoteBytes);
    return shownTableNote(buffer);
}

}  // namespace

void BrowserHints::request(Puzzle puzzle) {
    Tables& tables = tables_[static_cast<std::size_t>(puzzle)];
    if (tables.requested) return;
    tables.requested = true;
    kova_web_tables_request(colourFlag(puzzle));
}

BrowserHints::Arrival BrowserHints::poll(Puzzle puzzle) {
    Tables& tables = tables_[static_cast<std::size_t>(puzzle)];
    if (!tables.failure.empty()) return {Hint::Status::Failed, tables.failure, {}};
    // Takes one waiting table per turn: statuses 1, 1, 0 add two tables to arrived and then return
    // Calculating, and the next poll adds to those two.
    for (;;) {
        const int status = kova_web_tables_poll(colourFlag(puzzle));
        if (status == kComing) return {Hint::Status::Calculating, noteOf(puzzle), {}};
        if (status <= kNoTables) {
            tables.failure = tr(kNoTablesNote);
            return {Hint::Status::Failed, tables.failure, {}};
        }
        if (status != kTableWaits) break;  // all have come
        // The tables are tens of megabytes: a page without the memory goes without hints.
        const auto size = static_cast<std::size_t>(kova_web_tables_next_size(colourFlag(puzzle)));
        std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[size]);
        if (!bytes) {
            tables.failure = tr(kNoMemoryNote);
            return {Hint::Status::Failed, tables.failure, {}};
        }
        kova_web_tables_take(colourFlag(puzzle), bytes.get());
        tables.arrived.emplace_back(std::move(bytes), size);
    }
    if (tables.arrived.empty()) {
        tables.failure = tr(kNoTablesNote);
        return {Hint::Status::Failed, tables.failure, {}};
    }
    // COLORES is built from the first table alone, NUMEROS from all of them in their order of
    // arrival.
    PuzzleSolver solver = puzzle == Puzzle::ColourGroups
                              ? puzzleSolver(solve::colourSolverFrom(std::move(tables.arrived.front())))
                              : puzzleSolver(solve::numberedSolverFrom(std::move(tables.arrived)));
    // The solver is handed out once: if the page still says that all have come, another poll finds
    // arrived empty and fails.
    tables.arrived.clear();
    return {Hint::Status::Ready, {}, std::move(solver)};
}

}  // namespace kova
