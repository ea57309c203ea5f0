#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hints/table_notes.h"
#include "language/translate.h"
#include "puzzle/distance_deal.h"
#include "puzzle/hints.h"
#include "puzzle/position_index.h"
#include "solve/standard_tables.h"

namespace kova {

// What the panel says when a puzzle's hints cannot be had: no tables (none could be
// loaded or built), or not the memory to hold them; translated where they are noted.
// TRANSLATORS: the hint panel, from column 60: at most 21 columns.
inline constexpr const char* kNoTablesNote = N_("sin tablas de pistas");
// TRANSLATORS: the hint panel, from column 60: at most 21 columns.
inline constexpr const char* kNoMemoryNote = N_("pistas: sin memoria");

// One puzzle's exact solver as the hints ask it: the moves of a shortest solution of a
// reachable state, none at the goal.
using PuzzleSolver = std::function<std::vector<int>(const CrossState&)>;

// The PuzzleSolver of a solver of the solve layer (NumberedSolver, ColourSolver).
template <class Solver>
PuzzleSolver puzzleSolver(std::unique_ptr<Solver> solver) {
    return [solver = std::shared_ptr<Solver>(std::move(solver))](const CrossState& state) { return solver->solve(state); };
}

// Exact hints from the solver, for every front end: each puzzle's solver is asked for once
// and then polled, so that a hint never waits for it, and its answers become hints here.
// How the solvers are got ready (threads and the table cache in the terminal, a worker
// and the page's storage in the browser) is the front end's part.
class TableHints : public HintSource, public DistanceDealSource {
public:
    Hint hintFor(Puzzle puzzle, const Board& position, const BarOffsets& offsets) final;
    // The same solvers deal positions at a chosen distance (solve/distance_deals.h).
    DistanceDeal dealAt(Puzzle puzzle, int distance, RandomSource& random) final;

protected:
    // How far a puzzle's solver is: Ready hands it over (once), Calculating says how far
    // the tables are, Failed why there are none; both in one panel line.
    struct Arrival {
        Hint::Status status = Hint::Status::Calculating;
        std::string note;
        PuzzleSolver solver;
    };

    // Starts getting the puzzle's solver ready, the first time; returns at once.
    virtual void request(Puzzle puzzle) = 0;
    virtual Arrival poll(Puzzle puzzle) = 0;

    // The farthest positions of `puzzle` at `distance` (solve::farPositions), which a deal
    // that far is drawn from: Ready with them, else on their way or failed, as Arrival.
    struct FarArrival {
        Hint::Status status = Hint::Status::Calculating;
        std::string note;
        std::span<const std::uint32_t> positions;
    };
    virtual FarArrival farPositions(Puzzle puzzle, int distance) = 0;

private:
    // The puzzle's solver, asked for and taken over once it has come; null while it has not,
    // with `notReady` saying how far it is or why there is none.
    const PuzzleSolver* solverOf(Puzzle puzzle, Arrival& notReady);

    std::array<PuzzleSolver, 2> solvers_;  // indexed by Puzzle, once ready
};

// What the panel says while a table is got ready, within its 21 columns: "cargando
// NUMEROS" while the cache is read, "tabla NUMEROS" when the build starts, then
// "NUMEROS, nivel N" as each level is complete (COLORES alike), in the language of the texts.
// The browser's table worker, which does not know that language, sends its notes coded
// (CodedTableEvents, hints/table_notes.h) and the page shows them with shownTableNote.
class PanelTableEvents final : public CodedTableEvents {
public:
    // The coded notes, each passed on as the panel shows it (shownTableNote).
    explicit PanelTableEvents(std::function<void(const std::string& note)> progress);
};

// A note as the panel shows it: a coded one (CodedTableEvents) in the language of the
// texts, any other as it is.
std::string shownTableNote(const std::string& note);

// The panel's name of a table: "COLORES", "NUMEROS" ("NUMEROS 1/2" were there more).
std::string tableNote(const solve::TableJob& job);

}  // namespace kova
