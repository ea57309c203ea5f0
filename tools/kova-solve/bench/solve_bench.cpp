// Solves random numbered positions optimally with the tool's own tables and prints the
// time of each solve (median, 90th percentile, maximum), the time to load or build the
// tables, and the peak memory of the process.
//
//   build/kova-solve-bench [COUNT [SEED]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sys/resource.h>

#include "kova_solve/cli.h"
#include "solve/spaces.h"

using namespace kova;
using namespace kova::solve;

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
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
