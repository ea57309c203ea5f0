#include "hints/solver_hints.h"

#include <filesystem>
#include <new>

#include "puzzle/game.h"
#include "puzzle/layouts.h"
#include "solve/distance_deals.h"
#include "solve/geometry.h"
#include "solve/standard_tables.h"

namespace kova {

namespace {

// The game keeps its tables for as long as it runs: copied, so that nothing done to the
// cache files meanwhile (cut, written over) can fault the game or mislead its searches.
constexpr solve::TableLoad kGameTableLoad = solve::TableLoad::Copied;

// A table that cannot be stored still serves this run; one that was stopped serves nothing.
class CachedHintTables final : public HintTables {
public:
    std::unique_ptr<solve::NumberedSolver> numbered(const Progress& progress, const std::atomic<bool>& stop) override {
        PanelTableEvents events(progress);
        auto solver = solve::standardNumberedSolver(events, &stop, kGameTableLoad);
        if (!solver) throw Unavailable("interrumpido");
        return solver;
    }

    std::unique_ptr<solve::ColourSolver> colours(const Progress& progress, const std::atomic<bool>& stop) override {
        PanelTableEvents events(progress);
        auto solver = solve::standardColourSolver(events, &stop, kGameTableLoad);
        if (!solver) throw Unavailable("interrumpido");
        return solver;
    }
};

}  // namespace

PanelTableEvents::PanelTableEvents(HintTables::Progress progress) : progress_(std::move(progress)) {}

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

std::unique_ptr<HintTables> cachedHintTables() { return std::make_unique<CachedHintTables>(); }

SolverHints::SolverHints(std::unique_ptr<HintTables> tables) : tables_(std::move(tables)) { startColours(); }

SolverHints::~SolverHints() {
    stop_.store(true);
    if (colours_.worker.joinable()) colours_.worker.join();
    if (numbered_.worker.joinable()) numbered_.worker.join();
}

template <class Solver, class Build>
void SolverHints::start(Preparation<Solver>& preparation, Build build) {
    const std::lock_guard<std::mutex> lock(preparation.mutex);
    if (preparation.started) return;
    preparation.started = true;
    preparation.worker = std::thread([this, &preparation, build] {
        const auto progress = [&preparation](const std::string& note) {
            const std::lock_guard<std::mutex> progressLock(preparation.mutex);
            preparation.note = note;
        };
        std::unique_ptr<Solver> solver;
        std::string failure;
        try {
            solver = build(progress, stop_);
        } catch (const HintTables::Unavailable& error) {
            failure = error.what();
        } catch (const std::bad_alloc&) {
            failure = "pistas: sin memoria";
        } catch (const std::exception&) {
            failure = "sin tablas de pistas";
        }
        const std::lock_guard<std::mutex> settledLock(preparation.mutex);
        preparation.solver = std::move(solver);
        preparation.note = preparation.solver ? std::string() : failure;
        preparation.settled = true;
        preparation.settledSignal.notify_all();
    });
}

void SolverHints::startColours() {
    start(colours_, [this](const HintTables::Progress& progress, const std::atomic<bool>& stop) {
        return tables_->colours(progress, stop);
    });
}

void SolverHints::startNumbered() {
    start(numbered_, [this](const HintTables::Progress& progress, const std::atomic<bool>& stop) {
        return tables_->numbered(progress, stop);
    });
}

template <class Solver>
Hint SolverHints::hintFrom(Preparation<Solver>& preparation, const Board& position, const BarOffsets& offsets) {
    {
        const std::lock_guard<std::mutex> lock(preparation.mutex);
        if (!preparation.settled) return Hint{Hint::Status::Calculating, 0, Action::None, preparation.note};
        if (!preparation.solver) return Hint{Hint::Status::Failed, 0, Action::None, preparation.note};
    }
    // Settled with a solver: it no longer changes, and only this thread asks it.
    const std::vector<int> moves = preparation.solver->solve(solve::stateFromBoard(position, offsets));
    return Hint{Hint::Status::Ready, static_cast<int>(moves.size()), moves.empty() ? Action::None : moveAction(solve::moveName(moves.front())), {}};
}

Hint SolverHints::hintFor(int mode, const Board& position, const BarOffsets& offsets) {
    if (mode == kModeColores) return hintFrom(colours_, position, offsets);
    startNumbered();
    return hintFrom(numbered_, position, offsets);
}

template <class Solver>
DistanceDeal SolverHints::dealFrom(Preparation<Solver>& preparation, Puzzle puzzle, int distance, RandomSource& random) {
    {
        const std::lock_guard<std::mutex> lock(preparation.mutex);
        if (!preparation.settled) return DistanceDeal{Hint::Status::Calculating, {}, preparation.note};
        if (!preparation.solver) return DistanceDeal{Hint::Status::Failed, {}, preparation.note};
    }
    const Solver& solver = *preparation.solver;
    const solve::CrossState state = solve::stateAtDistance(
        puzzle, [&solver](const solve::CrossState& s) { return solver.solve(s); }, distance, random);
    return DistanceDeal{Hint::Status::Ready, CodedDeal{puzzle, solve::boardOf(state), solve::offsetsOf(state.offset)}, {}};
}

DistanceDeal SolverHints::dealAt(Puzzle puzzle, int distance, RandomSource& random) {
    if (puzzle == Puzzle::ColourGroups) return dealFrom(colours_, puzzle, distance, random);
    startNumbered();
    return dealFrom(numbered_, puzzle, distance, random);
}

void SolverHints::waitUntilSettled(int mode) {
    auto wait = [](auto& preparation) {
        std::unique_lock<std::mutex> lock(preparation.mutex);
        preparation.settledSignal.wait(lock, [&] { return preparation.settled; });
    };
    if (mode == kModeColores) {
        wait(colours_);
    } else {
        startNumbered();
        wait(numbered_);
    }
}

}  // namespace kova
