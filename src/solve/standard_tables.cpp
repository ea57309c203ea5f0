/*
 * Gets the solvers their tables, from the cache when a usable file is there and by building them
 * otherwise. standardTables lists the jobs of one puzzle, cachedTable settles each job in turn,
 * and an assembling function hands the results to the solver in the same order. Progress goes out
 * through TableEvents, and a set stop flag noticed after a build drops that table and ends the
 * whole work with no solver. An empty piece list in a job stands for the grouped puzzle
 * throughout.
 */
#include "solve/standard_tables.h"

#include <system_error>
#include <utility>

#include "solve/bfs.h"
#include "solve/spaces.h"

namespace kova::solve {

// Pieces 1 to 7; the second bound, pieces 6 to 12, is the same table turned half a circle.
std::vector<std::vector<std::uint8_t>> standardPatterns() { return {{0, 1, 2, 3, 4, 5, 6}}; }

std::string patternTableName(const std::vector<std::uint8_t>& pieces) {
    std::string name = "patron";
    for (std::uint8_t piece : pieces) {
        name += '-';
        // Names use 1-based numbers of two digits, so label 9 is written "-10". The name also
        // identifies the table when it is loaded and saved, so changing this format makes stored
        // tables unfindable.
        name += static_cast<char>('0' + (piece + 1) / 10);
        name += static_cast<char>('0' + (piece + 1) % 10);
    }
    return name;
}

std::optional<TableBytes> cachedTable(const TableJob& job, std::uint64_t size, TableEvents& events,
                                      const TableBuild& build, const std::atomic<bool>* stop, TableLoad load) {
    const std::filesystem::path directory = cacheDirectory();
    // An empty path means that no cache directory is known; the steps below test it before
    // touching the disk.
    const std::filesystem::path file = directory.empty() ? std::filesystem::path() : directory / (job.name + ".tbl");
    if (!file.empty()) {
        removeStaleTemporaries(directory);
        events.loading(job, file);
        if (auto table = loadTable(file, job.name, size, load)) return std::move(*table);
    }
    // Only a table that can be stored, and has room, is built "this once".
    std::string detail = directory.empty() ? whyNoCacheDirectory() : std::string();
    // Settled before the build so that the building event can already give the reason. The checks
    // stop at the first that fails, and the room is not examined for a directory that cannot be
    // written.
    const bool storable = !file.empty() && cacheWritable(directory, detail) && cacheHasRoom(directory, size, detail);
    std::error_code error;
    BuildReason reason = BuildReason::NotCached;
    if (!storable)
        reason = BuildReason::NotStorable;
    else if (std::filesystem::exists(file, error) || std::filesystem::is_symlink(file, error))
        reason = BuildReason::Damaged;
    events.building(job, reason, file, detail);
    std::vector<std::uint8_t> table = build([&events, &job](int depth) { events.level(job, depth); });
    // Must come before saving: a stopped build may return an incomplete table, and storing it
    // would spoil later runs. A build that finished just as stop was set is dropped too.
    if (stop && stop->load()) return std::nullopt;
    // A failed save is only reported; the table in memory is still returned and used.
    if (storable && !saveTable(file, job.name, table)) events.notSaved(job, file);
    return TableBytes(std::move(table));
}

std::vector<TableJob> standardTables(bool colours) {
    if (colours) return {TableJob{kColourTableName, 0, 0, {}}};
    const auto patterns = standardPatterns();
    std::vector<TableJob> jobs;
    for (std::size_t i = 0; i < patterns.size(); ++i)
        jobs.push_back(TableJob{patternTableName(patterns[i]), static_cast<int>(i + 1), static_cast<int>(patterns.size()), patterns[i]});
    return jobs;
}

std::uint64_t standardTableSize(const TableJob& job) {
    // The size has to match the one the build produces, so it is taken from the same space
    // classes.
    if (job.pieces.empty()) return ColourSpace().size();
    return PatternSpace(job.pieces).size();
}

std::vector<std::uint8_t> buildStandardTable(const TableJob& job, int threads, const LevelProgress& progress,
                                             const std::atomic<bool>* stop) {
    if (job.pieces.empty()) return buildColourTable(threads, progress, stop);
    const PatternSpace space(job.pieces);
    return distanceTable(space, space.goalIndex(), threads, stop, progress);
}

std::unique_ptr<NumberedSolver> numberedSolverFrom(std::vector<TableBytes> tables) {
    const std::vector<TableJob> jobs = standardTables(false);
    std::vector<PatternTable> patterns;
    // Tables are paired with jobs by position, so they must arrive in the order of standardTables.
    // Surplus tables are ignored, and missing ones leave the solver with fewer patterns and so a
    // weaker bound.
    for (std::size_t i = 0; i < jobs.size() && i < tables.size(); ++i) {
        patterns.push_back(PatternTable{PatternSpace(jobs[i].pieces), tables[i], false});
        // One table yields two bounds, straight and turned. The straight entry has to be pushed
        // first, because this one moves tables[i] away.
        patterns.push_back(PatternTable{PatternSpace(jobs[i].pieces), std::move(tables[i]), true});
    }
    return std::make_unique<NumberedSolver>(std::move(patterns));
}

std::unique_ptr<ColourSolver> colourSolverFrom(TableBytes table) { return std::make_unique<ColourSolver>(std::move(table)); }

namespace {

// The solver of one puzzle from its tables, each from the cache or built; nullptr when `stop` ended the work.
template <class Assemble>
auto standardSolver(bool colours, TableEvents& events, const std::atomic<bool>* stop, TableLoad load, Assemble assemble) {
    std::vector<TableBytes> tables;
    for (const TableJob& job : standardTables(colours)) {
        std::optional<TableBytes> table = cachedTable(job, standardTableSize(job), events, [&](const LevelProgress& progress) {
            return buildStandardTable(job, workerCount(), progress, stop);
        }, stop, load);
        // An empty pointer of the type assemble returns, which keeps both return statements of one
        // type, as the deduced return type requires. Tables already obtained for earlier jobs are
        // released with the vector.
        if (!table) return decltype(assemble(std::move(tables))){};
        tables.push_back(std::move(*table));
    }
    return assemble(std::move(tables));
}

}  // namespace

std::unique_ptr<NumberedSolver> standardNumberedSolver(TableEvents& events, const std::atomic<bool>* stop, TableLoad load) {
    return standardSolver(false, events, stop, load, [](std::vector<TableBytes> tables) { return numberedSolverFrom(std::move(tables)); });
}

std::unique_ptr<ColourSolver> standardColourSolver(TableEvents& events, const std::atomic<bool>* stop, TableLoad load) {
    // front() needs a table to be there: the grouped puzzle has exactly one job, and a stopped
    // build returns before assembling.
    return standardSolver(true, events, stop, load, [](std::vector<TableBytes> tables) { return colourSolverFrom(std::move(tables.front())); });
}

}  // namespace kova::solve
