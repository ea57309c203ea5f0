#include "hints/table_hints.h"

#include <cstddef>
#include <utility>

#include "puzzle/game.h"
#include "solve/distance_deals.h"
#include "solve/geometry.h"

namespace kova {

PanelTableEvents::PanelTableEvents(std::function<void(const std::string& note)> progress) : progress_(std::move(progress)) {}

void PanelTableEvents::loading(const solve::TableJob& job, const std::filesystem::path&) { progress_("cargando " + tableNote(job)); }

void PanelTableEvents::building(const solve::TableJob& job, solve::BuildReason, const std::filesystem::path&, const std::string&) {
    progress_("tabla " + tableNote(job));
}

void PanelTableEvents::level(const solve::TableJob& job, int depth) {
    progress_(tableNote(job) + ", nivel " + std::to_string(depth));
}

std::string tableNote(const solve::TableJob& job) {
    if (job.count == 0) return "COLORES";
    if (job.count == 1) return "NUMEROS";
    return "NUMEROS " + std::to_string(job.number) + "/" + std::to_string(job.count);
}

const PuzzleSolver* TableHints::solverOf(Puzzle puzzle, Arrival& notReady) {
    PuzzleSolver& solver = solvers_[static_cast<std::size_t>(puzzle)];
    if (!solver) {
        request(puzzle);
        Arrival arrival = poll(puzzle);
        if (arrival.status == Hint::Status::Ready && !arrival.solver) arrival = {Hint::Status::Failed, kNoTablesNote, {}};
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
    const std::vector<int> moves = (*solver)(stateFromBoard(position, offsets));
    return Hint{Hint::Status::Ready, static_cast<int>(moves.size()),
                moves.empty() ? Action::None : moveAction(solve::moveName(moves.front())), {}};
}

DistanceDeal TableHints::dealAt(Puzzle puzzle, int distance, RandomSource& random) {
    Arrival notReady;
    const PuzzleSolver* solver = solverOf(puzzle, notReady);
    if (!solver) return DistanceDeal{notReady.status, {}, notReady.note};
    const CrossState state = solve::stateAtDistance(puzzle, *solver, distance, random);
    return DistanceDeal{Hint::Status::Ready, Deal{puzzle, boardOf(state), offsetsOf(state.offset)}, {}};
}

}  // namespace kova
