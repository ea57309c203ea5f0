#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "puzzle/distance_deal.h"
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

// What the panel says while a table is got ready, within its 21 columns: "cargando
// NUMEROS" while the cache is read, "tabla NUMEROS" when the build starts, then
// "NUMEROS, nivel N" as each level is complete (COLORES alike).
class PanelTableEvents final : public solve::TableEvents {
public:
    explicit PanelTableEvents(HintTables::Progress progress);
    void loading(const solve::TableJob& job, const std::filesystem::path& file) override;
    void building(const solve::TableJob& job, solve::BuildReason reason, const std::filesystem::path& file,
                  const std::string& detail) override;
    void level(const solve::TableJob& job, int depth) override;

private:
    HintTables::Progress progress_;
};

// The panel's name of a table: "COLORES", "NUMEROS" ("NUMEROS 1/2" were there more).
std::string tableNote(const solve::TableJob& job);

// The solver's standard tables, from the cache shared with kova-solve, or built and stored
// there when they are missing or damaged.
std::unique_ptr<HintTables> cachedHintTables();

// Exact hints from the solver layer. The COLORES table is got ready as soon as this
// is made, the NUMEROS tables the first time a NUMEROS hint is asked for; each in a thread
// of its own, so that asking never waits for them. The same tables deal positions at a
// chosen distance.
class SolverHints final : public HintSource, public DistanceDealSource {
public:
    explicit SolverHints(std::unique_ptr<HintTables> tables);
    // Stops the work still in progress and waits for its threads.
    ~SolverHints() override;
    SolverHints(const SolverHints&) = delete;
    SolverHints& operator=(const SolverHints&) = delete;

    Hint hintFor(int mode, const Board& position, const BarOffsets& offsets) override;
    DistanceDeal dealAt(Puzzle puzzle, int distance, RandomSource& random) override;

    // Waits until the tables of `mode` are ready or have failed, starting them if needed.
    void waitUntilSettled(int mode);

private:
    // Getting one puzzle's solver ready, in a thread of its own.
    template <class Solver>
    struct Preparation {
        std::mutex mutex;
        std::condition_variable settledSignal;
        std::thread worker;
        bool started = false;
        bool settled = false;
        std::unique_ptr<Solver> solver;  // set once, before `settled`
        std::string note;                // how far it is, or why it failed
    };

    template <class Solver, class Build>
    void start(Preparation<Solver>& preparation, Build build);
    template <class Solver>
    Hint hintFrom(Preparation<Solver>& preparation, const Board& position, const BarOffsets& offsets);
    template <class Solver>
    DistanceDeal dealFrom(Preparation<Solver>& preparation, Puzzle puzzle, int distance, RandomSource& random);
    void startColours();
    void startNumbered();

    std::unique_ptr<HintTables> tables_;
    std::atomic<bool> stop_{false};
    Preparation<solve::ColourSolver> colours_;
    Preparation<solve::NumberedSolver> numbered_;
};

}  // namespace kova
