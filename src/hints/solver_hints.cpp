#include "hints/solver_hints.h"

#include <filesystem>
#include <new>

#include "kova_solve/bfs.h"
#include "kova_solve/cli.h"
#include "kova_solve/geometry.h"
#include "kova_solve/table_cache.h"
#include "puzzle/game.h"
#include "puzzle/layouts.h"

namespace kova {

namespace {


class CachedHintTables final : public HintTables {
public:
    std::unique_ptr<solve::NumberedSolver> numbered(const Progress& progress, const std::atomic<bool>& stop) override {
        std::vector<solve::PatternTable> tables;
        const auto patterns = solve::standardPatterns();
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            solve::PatternSpace space(patterns[i]);
            const std::string note = "tabla " + std::to_string(i + 1) + " de " + std::to_string(patterns.size());
            const auto level = [&](int depth) { progress(note + ", nivel " + std::to_string(depth)); };
            solve::TableBytes distances =
                table(solve::patternTableName(patterns[i]), space.size(), note, progress, stop,
                      [&] { return solve::distanceTable(space, space.goalIndex(), solve::workerCount(), &stop, level); });
            tables.push_back(solve::PatternTable{std::move(space), std::move(distances)});
        }
        return std::make_unique<solve::NumberedSolver>(std::move(tables));
    }

    std::unique_ptr<solve::ColourSolver> colours(const Progress& progress, const std::atomic<bool>& stop) override {
        const solve::ColourSpace space;
        const std::string note = "tabla de colores";
        const auto level = [&](int depth) { progress(note + ", nivel " + std::to_string(depth)); };
        return std::make_unique<solve::ColourSolver>(table("colores", space.size(), note, progress, stop,
                                                           [&] { return solve::buildColourTable(solve::workerCount(), level, &stop); }));
    }

private:
    template <class Build>
    static solve::TableBytes table(const std::string& name, std::uint64_t size, const std::string& note,
                                   const Progress& progress, const std::atomic<bool>& stop, Build build) {
        const std::filesystem::path directory = solve::cacheDirectory();
        const std::filesystem::path file = directory.empty() ? std::filesystem::path() : directory / (name + ".tbl");
        if (!file.empty()) {
            progress("cargando " + note);
            if (auto cached = solve::loadTable(file, name, size)) return std::move(*cached);
        }
        progress(note);
        std::vector<std::uint8_t> built = build();
        if (stop.load()) throw Unavailable("interrumpido");
        // A table that cannot be stored still serves this run.
        if (!file.empty()) solve::saveTable(file, name, built);
        return built;
    }
};

}  // namespace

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
