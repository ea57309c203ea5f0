#include "hints/table_hints.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "hints/search_hints.h"
#include "puzzle/game.h"
#include "solve/distance_deals.h"
#include "solve/geometry.h"

namespace kova {

namespace {

// The note of a step in the language of the texts.
std::string stepNote(TableStep step, const solve::TableJob& job, int depth) {
    // TRANSLATORS: the notes of the hint panel while its tables are got ready, from column 60,
    // with "NUMEROS 1/4" or the like (and a level up to 44): at most 21 columns.
    if (step == TableStep::Loading) return fill(tr("cargando %s"), {tableNote(job)});
    // TRANSLATORS: the hint panel, from column 60, with "NUMEROS 1/4" or the like: at most 21 columns.
    if (step == TableStep::Building) return fill(tr("tabla %s"), {tableNote(job)});
    // TRANSLATORS: the hint panel, from column 60, with "NUMEROS 1/4" and a level up to 44: at most 21 columns.
    return fill(tr("%s, nivel %s"), {tableNote(job), std::to_string(depth)});
}

}  // namespace

PanelTableEvents::PanelTableEvents(std::function<void(const std::string& note)> progress)
    : CodedTableEvents([progress = std::move(progress)](const std::string& note) { progress(shownTableNote(note)); }) {}

std::string shownTableNote(const std::string& note) {
    const std::optional<TableStepNote> coded = readCodedTableNote(note);
    return coded ? stepNote(coded->step, coded->job, coded->depth) : note;
}

std::string tableNote(const solve::TableJob& job) {
    if (job.count == 0) return tr("COLORES");
    if (job.count == 1) return tr("NUMEROS");
    std::string note = tr("NUMEROS");
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "text" + std::string.
    note += ' ';
    note += std::to_string(job.number);
    note += '/';
    note += std::to_string(job.count);
    return note;
}

const PuzzleSolver* TableHints::solverOf(Puzzle puzzle, Arrival& notReady) {
    PuzzleSolver& solver = solvers_[static_cast<std::size_t>(puzzle)];
    if (!solver) {
        request(puzzle);
        Arrival arrival = poll(puzzle);
        if (arrival.status == Hint::Status::Ready && !arrival.solver) arrival = {Hint::Status::Failed, tr(kNoTablesNote), {}};
        if (arrival.status != Hint::Status::Ready) {
            notReady = std::move(arrival);
            return nullptr;
        }
        solver = std::move(arrival.solver);
    }
    return &solver;
}

Hint TableHints::hintFor(Puzzle puzzle, const Board& position, const BarOffsets& offsets) {
    Arrival notReady;
    const PuzzleSolver* solver = solverOf(puzzle, notReady);
    if (!solver) return Hint{notReady.status, 0, Action::None, notReady.note};
    return hintFromMoves((*solver)(stateFromBoard(position, offsets)));
}

DistanceDeal TableHints::dealAt(Puzzle puzzle, int distance, RandomSource& random) {
    Arrival notReady;
    const PuzzleSolver* solver = solverOf(puzzle, notReady);
    if (!solver) return DistanceDeal{notReady.status, {}, notReady.note};
    std::span<const std::uint32_t> far;
    if (solve::hasFarPositions(puzzle, distance)) {
        const FarArrival arrival = farPositions(puzzle, distance);
        if (arrival.status != Hint::Status::Ready) return DistanceDeal{arrival.status, {}, arrival.note};
        far = arrival.positions;
    }
    const CrossState state = solve::stateAtDistance(puzzle, *solver, distance, random, far);
    return DistanceDeal{Hint::Status::Ready, Deal{puzzle, boardOf(state), offsetsOf(state.offset)}, {}};
}

}  // namespace kova
