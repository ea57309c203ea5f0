// Times the deals of a chosen distance: for every distance of NUMEROS (1..44) and COLORES
// (1..32), DEALS positions (default 20) dealt as `kova --distancia N` deals them, each
// checked once more by a solve of its own. Prints the median and the worst time of each
// distance. The tables come from kova-solve's cache (built there first if missing, which
// is not timed).
//
// `kova-deal-bench --lejanas` instead lists the COLORES positions 31 and 32 moves from the
// ordered cross, from the complete distance table, as "far DISTANCE NUMBER" lines in the
// deal codes' numbering: the source of those lists in src/solve/far_positions.cpp.
// `kova-deal-bench --comprobar` solves every position of those lists, of both puzzles, and
// checks its distance.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "puzzle/deal_code.h"
#include "puzzle/random_source.h"
#include "solve/distance_deals.h"
#include "solve/spaces.h"
#include "solve/standard_tables.h"

using namespace kova;
using namespace kova::solve;

namespace {

class QuietEvents final : public TableEvents {};

bool measure(Puzzle puzzle, int deals, RandomSource& random, const ShortestSolution& solve) {
    const char* name = puzzle == Puzzle::ColourGroups ? "COLORES" : "NUMEROS";
    for (int distance = 1; distance <= maxDistance(puzzle); ++distance) {
        std::vector<double> millis;
        for (int i = 0; i < deals; ++i) {
            const auto began = std::chrono::steady_clock::now();
            const CrossState state = stateAtDistance(puzzle, solve, distance, random);
            millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
            const auto found = static_cast<int>(solve(state).size());
            if (found != distance) {
                std::fprintf(stderr, "kova-deal-bench: %s %d dealt at %d\n", name, distance, found);
                return false;
            }
        }
        std::sort(millis.begin(), millis.end());
        std::printf("%s %2d  median %8.2f ms  worst %8.2f ms\n", name, distance, millis[millis.size() / 2], millis.back());
        std::fflush(stdout);
    }
    return true;
}

void listFarColours(const ColourSolver& solver) {
    const ColourSpace space;
    const TableBytes& table = solver.table();
    for (std::uint64_t index = 0; index < table.size(); ++index) {
        if (table[index] < kColourMaxDistance - 1) continue;
        const CrossState state = space.stateAt(index);
        std::printf("far %d %llu\n", table[index],
                    static_cast<unsigned long long>(*dealNumber(Deal{Puzzle::ColourGroups, boardOf(state), offsetsOf(state.offset)})));
    }
}

// Every listed far position lies at its distance.
bool checkFarPositions(Puzzle puzzle, const ShortestSolution& solve) {
    bool sound = true;
    for (int distance = maxDistance(puzzle) - 1; distance <= maxDistance(puzzle); ++distance) {
        const std::span<const std::uint32_t> far = farPositions(puzzle, distance);
        for (std::uint32_t number : far) {
            const Deal deal = dealOfNumber(number);
            const auto found = static_cast<int>(solve(stateFromBoard(deal.position, deal.offsets)).size());
            if (deal.puzzle != puzzle || found != distance) {
                std::fprintf(stderr, "kova-deal-bench: %u is at %d, listed at %d\n", number, found, distance);
                sound = false;
            }
        }
        std::printf("%zu positions at %d checked\n", far.size(), distance);
    }
    return sound;
}

}  // namespace

int main(int argc, char** argv) {
    QuietEvents events;
    const auto colours = standardColourSolver(events);
    if (argc > 1 && std::string_view(argv[1]) == "--lejanas") {
        listFarColours(*colours);
        return 0;
    }
    const auto numbered = standardNumberedSolver(events);
    const ShortestSolution solveNumbers = [&](const CrossState& s) { return numbered->solve(s); };
    const ShortestSolution solveColours = [&](const CrossState& s) { return colours->solve(s); };
    if (argc > 1 && std::string_view(argv[1]) == "--comprobar")
        return checkFarPositions(Puzzle::Numbers, solveNumbers) && checkFarPositions(Puzzle::ColourGroups, solveColours) ? 0 : 1;
    const int deals = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    SeededRandom random;
    random.seed(argc > 2 ? std::atof(argv[2]) : 1.0);
    const bool sound = measure(Puzzle::Numbers, deals, random, solveNumbers) && measure(Puzzle::ColourGroups, deals, random, solveColours);
    return sound ? 0 : 1;
}
