#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "hints/table_hints.h"
#include "puzzle/hints.h"
#include "solve/solver.h"
#include "solve/standard_tables.h"

namespace kova {

// The tables behind the hints, loaded or built on request. Each call may take seconds,
// says how far it is through `progress`, and gives up early once `stop` is set. A call
// that cannot give its table throws Unavailable, with the line the panel shows.
class HintTables {
public:
    struct Unavailable : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    using Progress = std::function<void(const std::string& note)>;

    virtual ~HintTables() = default;
    virtual std::unique_ptr<solve::NumberedSolver> numbered(const Progress& progress, const std::atomic<bool>& stop) = 0;
    virtual std::unique_ptr<solve::ColourSolver> colours(const Progress& progress, const std::atomic<bool>& stop) = 0;
};

// The solver's standard tables, from the cache shared with kova-solve, or built and stored
// there when they are missing or damaged.
std::unique_ptr<HintTables> cachedHintTables();

// The terminal's hints: the tables from the cache shared with kova-solve, each puzzle's
// got ready in a thread of its own (COLORES as soon as this is made, NUMEROS the first
// time a NUMEROS hint is asked for), so that asking never waits for them.
class SolverHints final : public TableHints {
public:
    explicit SolverHints(std::unique_ptr<HintTables> tables);
    // Stops the work still in progress and waits for its threads.
    ~SolverHints() override;
    SolverHints(const SolverHints&) = delete;
    SolverHints& operator=(const SolverHints&) = delete;

    // Waits until the tables of `puzzle` are ready or have failed, starting them if needed.
    void waitUntilSettled(Puzzle puzzle);

private:
    void request(Puzzle puzzle) override;
    Arrival poll(Puzzle puzzle) override;
    FarArrival farPositions(Puzzle puzzle, int distance) override;

    // Getting one puzzle's solver ready, in a thread of its own.
    struct Preparation {
        std::mutex mutex;
        std::condition_variable settledSignal;
        std::thread worker;
        bool started = false;
        bool settled = false;
        PuzzleSolver solver;  // set once, before `settled`
        std::string note;     // how far it is, or why it failed
    };

    Preparation& preparationOf(Puzzle puzzle);

    std::unique_ptr<HintTables> tables_;
    std::atomic<bool> stop_{false};
    Preparation colours_;
    Preparation numbered_;
};

}  // namespace kova
