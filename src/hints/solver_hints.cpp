/*
 * Gets each puzzle's solver ready on a background thread and hands it over when polled. request
 * starts the worker once, the worker loads or builds through HintTables and leaves a solver or a
 * failure note in that puzzle's Preparation, and poll reads it. Each Preparation has its own
 * mutex, which guards what worker and callers share, while one atomic stop flag serves both
 * workers.
 */
#include "hints/solver_hints.h"

#include <filesystem>
#include <new>

#include "puzzle/game.h"
#include "solve/distance_deals.h"
#include "solve/standard_tables.h"
#include "solve/worker_thread.h"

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
        // A null solver has to end here: puzzleSolver would wrap it in a function that is not
        // empty, and request would then take it for a working solver.
        if (!solver) throw Unavailable(tr("interrumpido"));
        return solver;
    }

    std::unique_ptr<solve::ColourSolver> colours(const Progress& progress, const std::atomic<bool>& stop) override {
        PanelTableEvents events(progress);
        auto solver = solve::standardColourSolver(events, &stop, kGameTableLoad);
        if (!solver) throw Unavailable(tr("interrumpido"));
        return solver;
    }
};

}  // namespace

std::unique_ptr<HintTables> cachedHintTables() { return std::make_unique<CachedHintTables>(); }

SolverHints::SolverHints(std::unique_ptr<HintTables> tables) : tables_(std::move(tables)) { request(Puzzle::ColourGroups); }

SolverHints::~SolverHints() {
    // Set before either join, so that both workers can wind down at the same time. The joins have
    // to finish before the members go, since the workers use `this` and their Preparation; a
    // puzzle never requested has no thread to join.
    stop_.store(true);
    if (colours_.worker.joinable()) colours_.worker.join();
    if (numbered_.worker.joinable()) numbered_.worker.join();
}

SolverHints::Preparation& SolverHints::preparationOf(Puzzle puzzle) {
    return puzzle == Puzzle::ColourGroups ? colours_ : numbered_;
}

void SolverHints::request(Puzzle puzzle) {
    Preparation& preparation = preparationOf(puzzle);
    const std::lock_guard<std::mutex> lock(preparation.mutex);
    if (preparation.started) return;
    // Never reset, so a preparation that failed is not tried again.
    preparation.started = true;
    preparation.worker = solve::startWorker([this, &preparation, puzzle] {
        const auto progress = [&preparation](const std::string& note) {
            const std::lock_guard<std::mutex> progressLock(preparation.mutex);
            preparation.note = note;
        };
        PuzzleSolver solver;
        std::string failure;
        // Runs without the mutex, so poll can read the latest note during a long build. The two
        // specific exceptions are caught before std::exception, their base, to keep their own
        // notes; one that escaped the thread would end the program.
        try {
            solver = puzzle == Puzzle::ColourGroups ? puzzleSolver(tables_->colours(progress, stop_))
                                                    : puzzleSolver(tables_->numbered(progress, stop_));
        } catch (const HintTables::Unavailable& error) {
            failure = error.what();
        } catch (const std::bad_alloc&) {
            failure = tr(kNoMemoryNote);
        } catch (const std::exception&) {
            failure = tr(kNoTablesNote);
        }
        // Solver, note and `settled` change under one lock, so poll never sees a settled
        // preparation without its result.
        const std::lock_guard<std::mutex> settledLock(preparation.mutex);
        preparation.solver = std::move(solver);
        preparation.note = preparation.solver ? std::string() : failure;
        preparation.settled = true;
        preparation.settledSignal.notify_all();
    });
}

SolverHints::Arrival SolverHints::poll(Puzzle puzzle) {
    Preparation& preparation = preparationOf(puzzle);
    const std::lock_guard<std::mutex> lock(preparation.mutex);
    if (!preparation.settled) return {Hint::Status::Calculating, preparation.note, {}};
    if (!preparation.solver) return {Hint::Status::Failed, preparation.note, {}};
    // Moves the solver out, so this works once; TableHints::solverOf keeps what it gets and does
    // not poll that puzzle again.
    return {Hint::Status::Ready, {}, std::move(preparation.solver)};
}

// Built into the program.
SolverHints::FarArrival SolverHints::farPositions(Puzzle puzzle, int distance) {
    return {Hint::Status::Ready, {}, solve::farPositions(puzzle, distance)};
}

void SolverHints::waitUntilSettled(Puzzle puzzle) {
    // Without a started worker the wait below would never end. It also has to come before the
    // lock, because request takes the same non-recursive mutex.
    request(puzzle);
    Preparation& preparation = preparationOf(puzzle);
    std::unique_lock<std::mutex> lock(preparation.mutex);
    preparation.settledSignal.wait(lock, [&] { return preparation.settled; });
}

}  // namespace kova
