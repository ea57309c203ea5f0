// Times the deals of a chosen distance: for every distance of NUMEROS (1..44) and COLORES
// (1..32), DEALS positions (default 20) dealt as `kova --distancia N` deals them, each
// checked once more by a solve of its own. Prints the median and the worst time of each
// distance. The tables come from kova-solve's cache (built there first if missing, which
// is not timed).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "puzzle/random_source.h"
#include "solve/distance_deals.h"
#include "solve/standard_tables.h"

using namespace kova;
using namespace kova::solve;

namespace {

class QuietEvents final : public TableEvents {};

template <class Deal, class Check>
bool measure(const char* puzzle, int maxDistance, int deals, RandomSource& random, Deal deal, Check check) {
    for (int distance = 1; distance <= maxDistance; ++distance) {
        std::vector<double> millis;
        for (int i = 0; i < deals; ++i) {
            const auto began = std::chrono::steady_clock::now();
            const CrossState state = deal(distance, random);
            millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
            if (check(state) != distance) {
                std::fprintf(stderr, "kova-deal-bench: %s %d dealt at %d\n", puzzle, distance, check(state));
                return false;
            }
        }
        std::sort(millis.begin(), millis.end());
        std::printf("%s %2d  median %8.2f ms  worst %8.2f ms\n", puzzle, distance, millis[millis.size() / 2], millis.back());
        std::fflush(stdout);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int deals = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QuietEvents events;
    const auto numbered = standardNumberedSolver(events);
    const auto colours = standardColourSolver(events);
    SeededRandom random;
    random.seed(argc > 2 ? std::atof(argv[2]) : 1.0);
    const bool sound =
        measure("NUMEROS", kNumberedMaxDistance, deals, random,
                [&](int n, RandomSource& r) { return numberedAtDistance(*numbered, n, r); },
                [&](const CrossState& s) { return static_cast<int>(numbered->solve(s).size()); }) &&
        measure("COLORES", kColourMaxDistance, deals, random,
                [&](int n, RandomSource& r) { return colourAtDistance(*colours, n, r); },
                [&](const CrossState& s) { return colours->distance(s); });
    return sound ? 0 : 1;
}
