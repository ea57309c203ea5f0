// Solves random numbered positions optimally with the tool's own tables and prints the
// time of each solve (median, 90th percentile, maximum), the time to load or build the
// tables, and the peak memory of the process.
//
//   build/kova-solve-bench [COUNT [SEED]]
//
// With --patrones, the same search over pattern tables of the first seven, six and five
// pieces (each read straight and turned half a circle, as the hints and the score read
// theirs), each built on one thread: the build time, the table's size and the search
// time over COUNT random positions (20 unless given).
//
//   build/kova-solve-bench --patrones [COUNT [SEED]]
//
// With --censo, the NUMEROS census on every processor this program may use, and where its
// time went (CensusStatistics), one figure a line: bench/census_bench.sh reads them.
//
//   build/kova-solve-bench --censo
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string_view>
#include <utility>
#include <vector>
#include <sys/resource.h>

#include "kova_solve/cli.h"
#include "solve/census.h"
#include "solve/solver.h"
#include "solve/spaces.h"

using namespace kova;
using namespace kova::solve;

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The figures of pattern tables of the first 7, 6 and 5 pieces, each built on one thread.
int comparePatterns(int count, unsigned seed) {
    const NumberedSpace space;
    constexpr std::uint8_t kPieceCounts[] = {7, 6, 5};
    for (const std::uint8_t pieces : kPieceCounts) {
        std::vector<std::uint8_t> pattern;
        for (std::uint8_t piece = 0; piece < pieces; ++piece) pattern.push_back(piece);
        auto start = std::chrono::steady_clock::now();
        PatternTable straight = buildPatternTable(pattern, 1);
        const double buildMs = millisecondsSince(start);
        const double megabytes = static_cast<double>(straight.distances.size()) / 1e6;
        PatternTable turned{straight.space, straight.distances, true};
        std::vector<PatternTable> tables;
        tables.push_back(std::move(straight));
        tables.push_back(std::move(turned));
        const NumberedSolver solver(std::move(tables));

        std::mt19937_64 random(seed);
        double total = 0, worst = 0;
        int shortest = 1000, longest = 0;
        for (int i = 0; i < count; ++i) {
            const CrossState position = space.stateAt(random() % space.size());
            start = std::chrono::steady_clock::now();
            const int length = static_cast<int>(solver.solve(position).size());
            const double ms = millisecondsSince(start);
            total += ms;
            worst = std::max(worst, ms);
            shortest = std::min(shortest, length);
            longest = std::max(longest, length);
        }
        std::printf("%d pieces: build %.2f s on one thread, %.2f MB; %d positions (distances %d-%d, seed %u): "
                    "search mean %.2f ms, worst %.2f ms\n",
                    pieces, buildMs / 1000, megabytes, count, shortest, longest, seed, total / count, worst);
    }
    return 0;
}

int censusFigures() {
    const NumberedCensusSpace space;
    const int threads = workerCount();
    CensusStatistics statistics;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::uint64_t> counts = census(space, space.indexOf(orderedState(Puzzle::Numbers)), threads, {}, &statistics);
    const double seconds = millisecondsSince(start) / 1000;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double wordsInTable = static_cast<double>(space.size()) / 32;
    std::printf("threads: %d\n", threads);
    std::printf("levels: %zu (forwards %d, backwards %d)\n", counts.size(), statistics.forwardLevels, statistics.backwardLevels);
    std::printf("total: %.2f s\n", seconds);
    std::printf("pages: %.2f s\n", statistics.setUpSeconds);
    std::printf("forwards, blocks: %.2f s\n", statistics.forwardBlockSeconds);
    std::printf("forwards, ranked: %.2f s\n", statistics.forwardRankSeconds);
    std::printf("backwards: %.2f s\n", statistics.backwardSeconds);
    std::printf("words passed in blocks: %.1f tables\n", static_cast<double>(statistics.words) / wordsInTable);
    std::printf("positions unranked: %.2f per position\n", static_cast<double>(statistics.unranked) / static_cast<double>(space.size()));
    std::printf("neighbours ranked: %.2f per position\n", static_cast<double>(statistics.ranked) / static_cast<double>(space.size()));
    std::printf("processor time: %.1f s\n", static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                                                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6);
    std::printf("peak memory: %ld MiB\n", usage.ru_maxrss / 1024);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--censo") return censusFigures();
    if (argc > 1 && std::string_view(argv[1]) == "--patrones") {
        const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
        const unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1;
        return comparePatterns(count, seed);
    }
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
    StandardSolvers solvers(std::cerr);

    // The first solve loads (or builds) the tables; time it apart.
    auto start = std::chrono::steady_clock::now();
    solvers.solve(orderedState(Puzzle::Numbers), false);
    const double loadMs = millisecondsSince(start);

    const NumberedSpace space;
    std::mt19937_64 random(seed);
    std::vector<double> times;
    std::vector<int> lengths;
    for (int i = 0; i < count; ++i) {
        // Uniform over the reachable positions: every index is one.
        const CrossState position = space.stateAt(random() % space.size());
        start = std::chrono::steady_clock::now();
        const std::vector<int> moves = solvers.solve(position, false);
        times.push_back(millisecondsSince(start));
        lengths.push_back(static_cast<int>(moves.size()));
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (int length : lengths) mean += length;
    mean /= count;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("tables: %.0f ms (load or build)\n", loadMs);
    std::printf("positions: %d, seed %u, mean length %.2f, longest %d\n", count, seed, mean,
                *std::max_element(lengths.begin(), lengths.end()));
    std::printf("solve time: median %.3f ms, 90%% %.3f ms, max %.3f ms\n", sorted[sorted.size() / 2],
                sorted[sorted.size() * 9 / 10], sorted.back());
    std::printf("peak memory: %ld MiB\n", usage.ru_maxrss / 1024);
    return 0;
}
