#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "solve/solver.h"
#include "solve/table_cache.h"

namespace kova::solve {

// The standard tables of the solvers: a pattern table of seven pieces for the numbered
// puzzle (read straight for pieces 1 to 7 and turned for pieces 6 to 12, see PatternTable)
// and the complete table of the grouped one, each mapped from cacheDirectory() or,
// when its file is missing or damaged, built and stored there. kova-solve's command line
// and the game's hints both get their solvers here.

// The pattern pieces (0-based labels) of the standard numbered tables.
std::vector<std::vector<std::uint8_t>> standardPatterns();

// The name of a pattern table in the cache ("patron-01-02-..." from the 0-based labels).
std::string patternTableName(const std::vector<std::uint8_t>& pieces);

inline constexpr const char* kColourTableName = "colores";

// One standard table: its name in the cache, which of the puzzle's tables it is (number
// 1..count; the grouped puzzle has one table, numbered 0 of 0), and for a pattern table
// its pieces.
struct TableJob {
    std::string name;
    int number = 0;
    int count = 0;
    std::vector<std::uint8_t> pieces;
};

// The tables of one puzzle's standard solver, in the order the solver takes them.
std::vector<TableJob> standardTables(bool colours);
// A standard table's size in bytes, and its build from nothing (see distanceTable for `stop`).
std::uint64_t standardTableSize(const TableJob& job);
std::vector<std::uint8_t> buildStandardTable(const TableJob& job, int threads, const LevelProgress& progress = {},
                                             const std::atomic<bool>* stop = nullptr);
// The standard solvers from their tables, given in the order of standardTables.
std::unique_ptr<NumberedSolver> numberedSolverFrom(std::vector<TableBytes> tables);
std::unique_ptr<ColourSolver> colourSolverFrom(TableBytes table);

// Why a table is built rather than taken from the cache.
enum class BuildReason {
    NotCached,    // no file yet: it is built and stored this once
    Damaged,      // a file is there but cannot be trusted: it is built and stored again
    NotStorable,  // there is no cache to store it in, or no room; `detail` says why
};

// What getting the tables ready tells its caller. Every event names its table.
class TableEvents {
public:
    virtual ~TableEvents() = default;
    // The cache file `file` is being looked at.
    virtual void loading(const TableJob&, const std::filesystem::path& /*file*/) {}
    // The table is built, for `reason`; `file` is its place in the cache (empty when no
    // cache directory is known).
    virtual void building(const TableJob&, BuildReason /*reason*/, const std::filesystem::path& /*file*/,
                          const std::string& /*detail*/) {}
    // A level of the build is complete.
    virtual void level(const TableJob&, int /*depth*/) {}
    // The table was built but could not be stored in `file`: the next run builds it again.
    virtual void notSaved(const TableJob&, const std::filesystem::path& /*file*/) {}
};

// The table of `job`, `size` bytes, from the cache (mapped or copied, as `load` says), or
// from `build` (stored when the cache can take it). `build` is given the level events; when
// `stop` is set it may end early, and then nothing is stored and nullopt comes back.
using TableBuild = std::function<std::vector<std::uint8_t>(const LevelProgress&)>;
std::optional<TableBytes> cachedTable(const TableJob& job, std::uint64_t size, TableEvents& events,
                                      const TableBuild& build, const std::atomic<bool>* stop = nullptr,
                                      TableLoad load = TableLoad::Mapped);

// The standard solvers, on every processor; nullptr when `stop` ended the work.
std::unique_ptr<NumberedSolver> standardNumberedSolver(TableEvents& events, const std::atomic<bool>* stop = nullptr,
                                                       TableLoad load = TableLoad::Mapped);
std::unique_ptr<ColourSolver> standardColourSolver(TableEvents& events, const std::atomic<bool>* stop = nullptr,
                                                   TableLoad load = TableLoad::Mapped);

}  // namespace kova::solve
