#include "solve/standard_tables.h"

#include <system_error>
#include <utility>

#include "solve/bfs.h"
#include "solve/spaces.h"

namespace kova::solve {

std::vector<std::vector<std::uint8_t>> standardPatterns() { return {{0, 1, 2, 3, 4, 5, 6}, {5, 6, 7, 8, 9, 10, 11}}; }

std::string patternTableName(const std::vector<std::uint8_t>& pieces) {
    std::string name = "patron";
    for (std::uint8_t piece : pieces) {
        name += '-';
        name += static_cast<char>('0' + (piece + 1) / 10);
        name += static_cast<char>('0' + (piece + 1) % 10);
    }
    return name;
}

std::optional<TableBytes> cachedTable(const TableJob& job, std::uint64_t size, TableEvents& events,
                                      const TableBuild& build, const std::atomic<bool>* stop, TableLoad load) {
    const std::filesystem::path directory = cacheDirectory();
    const std::filesystem::path file = directory.empty() ? std::filesystem::path() : directory / (job.name + ".tbl");
    if (!file.empty()) {
        removeStaleTemporaries(directory);
        events.loading(job, file);
        if (auto table = loadTable(file, job.name, size, load)) return std::move(*table);
    }
    // Only a table that can be stored, and has room, is built "this once".
    std::string detail = directory.empty() ? whyNoCacheDirectory() : std::string();
    const bool storable = !file.empty() && cacheWritable(directory, detail) && cacheHasRoom(directory, size, detail);
    std::error_code error;
    BuildReason reason = BuildReason::NotCached;
    if (!storable)
        reason = BuildReason::NotStorable;
    else if (std::filesystem::exists(file, error) || std::filesystem::is_symlink(file, error))
        reason = BuildReason::Damaged;
    events.building(job, reason, file, detail);
    std::vector<std::uint8_t> table = build([&events, &job](int depth) { events.level(job, depth); });
    if (stop && stop->load()) return std::nullopt;
    if (storable && !saveTable(file, job.name, table)) events.notSaved(job, file);
    return TableBytes(std::move(table));
}

std::unique_ptr<NumberedSolver> standardNumberedSolver(TableEvents& events, const std::atomic<bool>* stop, TableLoad load) {
    const auto patterns = standardPatterns();
    std::vector<PatternTable> tables;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        PatternSpace space(patterns[i]);
        const TableJob job{patternTableName(patterns[i]), static_cast<int>(i + 1), static_cast<int>(patterns.size())};
        std::optional<TableBytes> distances = cachedTable(job, space.size(), events, [&](const LevelProgress& progress) {
            return distanceTable(space, space.goalIndex(), workerCount(), stop, progress);
        }, stop, load);
        if (!distances) return nullptr;
        tables.push_back(PatternTable{std::move(space), std::move(*distances)});
    }
    return std::make_unique<NumberedSolver>(std::move(tables));
}

std::unique_ptr<ColourSolver> standardColourSolver(TableEvents& events, const std::atomic<bool>* stop, TableLoad load) {
    const ColourSpace space;
    std::optional<TableBytes> table = cachedTable(TableJob{kColourTableName, 0, 0}, space.size(), events,
                                                  [&](const LevelProgress& progress) {
                                                      return buildColourTable(workerCount(), progress, stop);
                                                  }, stop, load);
    if (!table) return nullptr;
    return std::make_unique<ColourSolver>(std::move(*table));
}

}  // namespace kova::solve
