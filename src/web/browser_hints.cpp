/*
 * Brings solver tables, far positions and search answers from the page's script into the program,
 * as solvers and hints. No call here waits for a result: while the page is still working the
 * status is Calculating, and the caller asks again later. BrowserHints collects a puzzle's tables
 * over as many polls as they need and then builds its solver. WorkerSearch sends single positions
 * of the numbered puzzle out to be solved and keeps what comes back, so later hints can be
 * answered from memory.
 */
#include "web/browser_hints.h"

#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "puzzle/distance_deal.h"
#include "puzzle/game.h"
#include "solve/geometry.h"
#include "solve/standard_tables.h"

// The page side is window.kovaHints.tables (page/kova-hints.js), which only carries the
// worker's bytes and notes: `colours` is 0 for NUMEROS, 1 for COLORES.
EM_JS(void, kova_web_tables_request, (int colours), { window.kovaHints.tables.request(colours); });
EM_JS(int, kova_web_tables_poll, (int colours), { return window.kovaHints.tables.poll(colours); });
EM_JS(double, kova_web_tables_next_size, (int colours), { return window.kovaHints.tables.nextSize(colours); });
// The heap view is passed afresh on each call because Emscripten replaces its views when the
// memory grows, and a view kept by the page could be stale.
EM_JS(void, kova_web_tables_take, (int colours, std::uint8_t* target), {
    window.kovaHints.tables.take(colours, HEAPU8, target);
});
// stringToUTF8 writes at most `size` bytes, the closing null included, so a longer note is cut.
EM_JS(void, kova_web_tables_note, (int colours, char* buffer, int size), {
    stringToUTF8(window.kovaHints.tables.note(colours), buffer, size);
});
EM_JS(int, kova_web_far_poll, (int colours, int distance), { return window.kovaHints.far.poll(colours, distance); });
// `target` is a byte address while HEAPU32 is indexed in words of four bytes: address 4096 is
// element 1024. The same holds for HEAP32 in kova_web_search_take.
EM_JS(void, kova_web_far_take, (int colours, int distance, std::uint32_t* target), {
    window.kovaHints.far.take(colours, distance, HEAPU32, target);
});
EM_JS(void, kova_web_search_prepare, (), { window.kovaHints.search.prepare(); });
EM_JS(int, kova_web_search_ask, (int offset, const std::uint8_t* pieces), {
    return window.kovaHints.search.ask(offset, HEAPU8, pieces);
});
EM_JS(int, kova_web_search_take, (int id, int* moves), { return window.kovaHints.search.take(id, HEAP32, moves); });

namespace kova {

namespace {

constexpr int kNoteBytes = 64;  // far more than a panel line

// What kova_web_tables_poll says.
constexpr int kNoTables = -1;
constexpr int kComing = 0;
// A status above this one means that all the tables have come.
constexpr int kTableWaits = 1;
// What kova_web_search_take says of an answer still on its way.
constexpr int kSearching = -2;

int colourFlag(Puzzle puzzle) { return puzzle == Puzzle::ColourGroups ? 1 : 0; }

std::string noteOf(Puzzle puzzle) {
    char buffer[kNoteBytes] = {};
    kova_web_tables_note(colourFlag(puzzle), buffer, kNoteBytes);
    return shownTableNote(buffer);
}

}  // namespace

// The flag is never cleared here, so repeated calls are harmless and a failed load is not
// requested again.
void BrowserHints::request(Puzzle puzzle) {
    Tables& tables = tables_[static_cast<std::size_t>(puzzle)];
    if (tables.requested) return;
    tables.requested = true;
    kova_web_tables_request(colourFlag(puzzle));
}

// Ready hands the solver over once, with the tables moved into it, so the caller must keep it. A
// failure is remembered in `failure` and given again on later polls.
BrowserHints::Arrival BrowserHints::poll(Puzzle puzzle) {
    Tables& tables = tables_[static_cast<std::size_t>(puzzle)];
    if (!tables.failure.empty()) return {Hint::Status::Failed, tables.failure, {}};
    for (;;) {
        const int status = kova_web_tables_poll(colourFlag(puzzle));
        // Tables taken so far stay in `arrived`, and the next poll goes on from there.
        if (status == kComing) return {Hint::Status::Calculating, noteOf(puzzle), {}};
        if (status <= kNoTables) {
            tables.failure = tr(kNoTablesNote);
            return {Hint::Status::Failed, tables.failure, {}};
        }
        if (status != kTableWaits) break;  // all have come
        // The tables are tens of megabytes: a page without the memory goes without hints.
        const auto size = static_cast<std::size_t>(kova_web_tables_next_size(colourFlag(puzzle)));
        // With std::nothrow a failed allocation gives a null pointer instead of an exception, and
        // the shortage becomes a Failed hint.
        std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[size]);
        if (!bytes) {
            tables.failure = tr(kNoMemoryNote);
            return {Hint::Status::Failed, tables.failure, {}};
        }
        // Taken only after the allocation, which may itself grow the memory and move the views.
        kova_web_tables_take(colourFlag(puzzle), bytes.get());
        tables.arrived.emplace_back(std::move(bytes), size);
    }
    if (tables.arrived.empty()) {
        tables.failure = tr(kNoTablesNote);
        return {Hint::Status::Failed, tables.failure, {}};
    }
    // The colour solver is built from the first table alone, the numbered one from the whole list
    // in order of arrival.
    PuzzleSolver solver = puzzle == Puzzle::ColourGroups
                              ? puzzleSolver(solve::colourSolverFrom(std::move(tables.arrived.front())))
                              : puzzleSolver(solve::numberedSolverFrom(std::move(tables.arrived)));
    tables.arrived.clear();
    return {Hint::Status::Ready, {}, std::move(solver)};
}

BrowserHints::FarArrival BrowserHints::farPositions(Puzzle puzzle, int distance) {
    // An empty vector means not fetched yet. A count of 0 reads as still coming, so an empty
    // result is never stored as an answer; a failure is not stored either, and the next call asks
    // the page again.
    std::vector<std::uint32_t>& positions = far_[{puzzle, distance}];
    if (positions.empty()) {
        const int count = kova_web_far_poll(colourFlag(puzzle), distance);
        if (count == kComing) return {Hint::Status::Calculating, noteOf(puzzle), {}};
        if (count < 0) return {Hint::Status::Failed, tr(kNoTablesNote), {}};
        positions.resize(static_cast<std::size_t>(count));
        kova_web_far_take(colourFlag(puzzle), distance, positions.data());
    }
    return {Hint::Status::Ready, {}, positions};
}

void WorkerSearch::prepare() { kova_web_search_prepare(); }

void WorkerSearch::takeAnswers() {
    // The predicate does the work as well: returning true drops a question that is settled, false
    // keeps it for the next round.
    std::erase_if(asked_, [this](const std::pair<int, CrossState>& question) {
        // Room for the longest answer expected; the page must not write more moves than this.
        int moves[kNumberedGodsNumber];
        const int count = kova_web_search_take(question.first, moves);
        if (count == kSearching) return false;
        if (count < 0) {
            failed_ = true;
            return true;
        }
        CrossState state = question.second;
        // Each position along the solution is stored, not just the one asked about, so a player
        // who follows the hints needs no new search. With 3 moves, the asked position gets
        // distance 3 and moves[0], the next 2 and moves[1], then 1 and moves[2]; the last position
        // gets 0 below.
        for (int i = 0; i < count; ++i) {
            known_[indexOfState(Puzzle::Numbers, state)] = {count - i, moves[i]};
            state = solve::movedState(state, moves[i]);
        }
        known_[indexOfState(Puzzle::Numbers, state)] = {0, 0};
        return true;
    });
}

Hint WorkerSearch::hintFor(Puzzle puzzle, const Board& position, const BarOffsets& offsets) {
    // One failed search ends the hints for good: from the next call on, even known positions are
    // no longer looked up.
    if (puzzle != Puzzle::Numbers || failed_) return Hint{Hint::Status::Failed, 0, Action::None, tr(kNoTablesNote)};
    const CrossState state = stateFromBoard(position, offsets);
    // Answers are taken in before the lookup, so one that has just arrived serves this very call.
    // This may also set failed_, hence the second test below.
    takeAnswers();
    if (const auto found = known_.find(indexOfState(Puzzle::Numbers, state)); found != known_.end()) {
        const Known& known = found->second;
        return Hint{Hint::Status::Ready, known.distance,
                    known.distance == 0 ? Action::None : moveAction(solve::moveName(known.firstMove)), {}};
    }
    if (failed_) return Hint{Hint::Status::Failed, 0, Action::None, tr(kNoTablesNote)};
    // The caller repeats its question while it waits; without this test each repeat would start
    // another search for the same position.
    const bool pending = std::any_of(asked_.begin(), asked_.end(),
                                     [&state](const std::pair<int, CrossState>& question) { return question.second == state; });
    if (!pending) {
        // The id ties the answer to its position. `state` is a local, so the page must read the
        // pieces during the call and not keep their address.
        const int id = kova_web_search_ask(state.offset, state.pieceAt.data());
        if (id < 0) {
            failed_ = true;
            return Hint{Hint::Status::Failed, 0, Action::None, tr(kNoTablesNote)};
        }
        asked_.emplace_back(id, state);
    }
    return Hint{Hint::Status::Calculating, 0, Action::None, {}};
}

}  // namespace kova
