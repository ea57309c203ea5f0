#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <algorithm>
#include <sys/resource.h>

#include "kova_solve/bfs.h"
#include "kova_solve/solver.h"

using namespace kovasolve;

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : 20;
    std::vector<std::vector<std::uint8_t>> patterns;
    for (int i = 2; i < argc; ++i) {
        std::vector<std::uint8_t> p;
        for (const char* c = argv[i]; *c; ++c) p.push_back(static_cast<std::uint8_t>(*c >= 'a' ? *c - 'a' + 10 : *c - '0'));
        patterns.push_back(p);
    }
    auto t0 = std::chrono::steady_clock::now();
    std::vector<PatternTable> tables;
    for (auto& p : patterns) tables.push_back(buildPatternTable(p, workerCount()));
    auto t1 = std::chrono::steady_clock::now();
    std::printf("build %.2f s\n", std::chrono::duration<double>(t1 - t0).count());
    for (auto& t : tables) {
        std::vector<std::uint64_t> hist(256);
        for (auto d : t.distances) hist[d]++;
        double sum = 0; std::uint64_t n = 0; int mx = 0;
        for (int d = 0; d < 255; ++d) if (hist[d]) { sum += double(d) * double(hist[d]); n += hist[d]; mx = d; }
        std::printf("table size %llu mean %.2f max %d unreached %llu\n", (unsigned long long)t.distances.size(), sum / double(n), mx, (unsigned long long)hist[255]);
    }
    NumberedSolver solver(std::move(tables));
    NumberedSpace space;
    std::mt19937_64 rng(12345);
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        CrossState s = space.stateAt(rng() % space.size());
        auto a = std::chrono::steady_clock::now();
        auto moves = solver.solve(s);
        auto b = std::chrono::steady_clock::now();
        double ms = std::chrono::duration<double, std::milli>(b - a).count();
        times.push_back(ms);
        std::printf("%3d len %2zu nodes %10llu %9.2f ms\n", i, moves.size(), (unsigned long long)solver.lastNodeCount(), ms);
    }
    std::sort(times.begin(), times.end());
    rusage ru{}; getrusage(RUSAGE_SELF, &ru);
    std::printf("median %.2f ms max %.2f ms maxrss %ld MB\n", times[times.size() / 2], times.back(), ru.ru_maxrss / 1024);
}
