#include "web/browser_hints.h"

#include <emscripten.h>

#include <new>

#include "puzzle/game.h"
#include "puzzle/layouts.h"
#include "solve/distance_deals.h"
#include "solve/geometry.h"
#include "solve/standard_tables.h"

// The page side is window.kovaHints.tables (page/kova-hints.js).
EM_JS(void, kova_web_tables_request, (int colours), { window.kovaHints.tables.request(colours); });
EM_JS(int, kova_web_tables_poll, (int colours), { return window.kovaHints.tables.poll(colours); });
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

std::string noteOf(bool colours) {
    char buffer[kNoteBytes] = {};
    kova_web_tables_note(colours ? 1 : 0, buffer, kNoteBytes);
    return buffer;
}

template <class Solver>
Hint answer(const Solver& solver, const Board& position, const BarOffsets& offsets) {
    const std::vector<int> moves = solver.solve(solve::stateFromBoard(position, offsets));
    return Hint{Hint::Status::Ready, static_cast<int>(moves.size()),
                moves.empty() ? Action::None : moveAction(solve::moveName(moves.front())), {}};
}

}  // namespace

void BrowserHints::start() { request(colours_, true); }

void BrowserHints::request(Arrival& arrival, bool colours) {
    if (arrival.requested) return;
    arrival.requested = true;
    kova_web_tables_request(colours ? 1 : 0);
}

bool BrowserHints::collect(Arrival& arrival, bool colours, std::string& note) {
    const int puzzle = colours ? 1 : 0;
    for (;;) {
        const int status = kova_web_tables_poll(puzzle);
        if (status == 2) return true;
        if (status == 0 || status < 0) {
            note = noteOf(colours);
            if (status < 0) arrival.failure = note;
            return false;
        }
        // The tables are tens of megabytes: a page without the memory goes without hints.
        const auto size = static_cast<std::size_t>(kova_web_tables_next_size(puzzle));
        std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[size]);
        if (!bytes) {
            arrival.failure = note = "pistas: sin memoria";
            return false;
        }
        kova_web_tables_take(puzzle, bytes.get());
        arrival.tables.emplace_back(std::move(bytes), size);
    }
}

Hint BrowserHints::hintFor(int mode, const Board& position, const BarOffsets& offsets) {
    const bool colours = mode == kModeColores;
    if (colours ? colourSolver_ != nullptr : numberedSolver_ != nullptr)
        return colours ? answer(*colourSolver_, position, offsets) : answer(*numberedSolver_, position, offsets);
    Arrival& arrival = colours ? colours_ : numbered_;
    if (!arrival.failure.empty()) return Hint{Hint::Status::Failed, 0, Action::None, arrival.failure};
    request(arrival, colours);
    std::string note;
    if (!collect(arrival, colours, note)) {
        const bool failed = !arrival.failure.empty();
        return Hint{failed ? Hint::Status::Failed : Hint::Status::Calculating, 0, Action::None, note};
    }
    if (colours)
        colourSolver_ = solve::colourSolverFrom(std::move(arrival.tables.front()));
    else
        numberedSolver_ = solve::numberedSolverFrom(std::move(arrival.tables));
    arrival.tables.clear();
    return hintFor(mode, position, offsets);
}

DistanceDeal BrowserHints::dealAt(Puzzle puzzle, int distance, RandomSource& random) {
    const bool colours = puzzle == Puzzle::ColourGroups;
    // Asking for the ordered cross's hint gets the tables as a hint does, and says how far.
    const Hint ready = hintFor(colours ? kModeColores : kModeNumeros,
                               boardFromGrid(colours ? kGroupedCross : kNumberedCross), BarOffsets{1, 1});
    if (ready.status != Hint::Status::Ready) return DistanceDeal{ready.status, {}, ready.note};
    const solve::ShortestSolution solve = [this, colours](const solve::CrossState& state) {
        return colours ? colourSolver_->solve(state) : numberedSolver_->solve(state);
    };
    const solve::CrossState state = solve::stateAtDistance(puzzle, solve, distance, random);
    return DistanceDeal{Hint::Status::Ready, CodedDeal{puzzle, solve::boardOf(state), solve::offsetsOf(state.offset)}, {}};
}

}  // namespace kova
