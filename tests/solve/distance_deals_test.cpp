#include <gtest/gtest.h>

#include <algorithm>

#include "puzzle/deal_code.h"
#include "puzzle/parity.h"
#include "small_solvers.h"
#include "solve/distance_deals.h"

using namespace kova;
using namespace kova::solve;

namespace {

// A random source that replays a fixed sequence, for deals that must be the same each run.
class FixedSequence final : public RandomSource {
public:
    void seed(double) override {}
    double unit() override {
        next_ = (next_ * 1103515245u + 12345u) & 0x7FFFFFFFu;
        return static_cast<double>(next_) / 2147483648.0;
    }

private:
    std::uint32_t next_ = 1;
};

}  // namespace

// Every distance of COLORES is dealt exactly, by every road the deal takes: down a shortest
// solution, a climb to a farther neighbour, the lists of the farthest; past God's number
// the farthest is dealt.
TEST(DistanceDeals, ColourDealsLieAtExactlyTheDistanceAskedFor) {
    FixedSequence random;
    const ShortestSolution solve = [](const CrossState& state) { return colourSolver().solve(state); };
    for (int distance = 1; distance <= kColourMaxDistance + 8; ++distance) {
        for (int deal = 0; deal < 3; ++deal) {
            const CrossState state = stateAtDistance(Puzzle::ColourGroups, solve, distance, random);
            ASSERT_EQ(colourSolver().distance(state), std::min(distance, kColourMaxDistance)) << distance;
        }
    }
}

// The lists of the farthest positions hold as many as the census counts, each once, each
// a position of its puzzle; the COLORES ones are checked against the complete table here,
// the NUMEROS ones by `kova-deal-bench --comprobar` with the full tables.
TEST(DistanceDeals, FarthestPositionsAreListedCompletely) {
    const struct {
        Puzzle puzzle;
        int distance;
        std::size_t count;
    } lists[] = {
        {Puzzle::Numbers, 43, 5864}, {Puzzle::Numbers, 44, 37}, {Puzzle::ColourGroups, 31, 896}, {Puzzle::ColourGroups, 32, 42}};
    for (const auto& list : lists) {
        const std::span<const std::uint32_t> far = farPositions(list.puzzle, list.distance);
        ASSERT_EQ(far.size(), list.count) << list.distance;
        EXPECT_TRUE(std::adjacent_find(far.begin(), far.end(), std::greater_equal<>()) == far.end());
        for (std::uint32_t number : far) {
            const Deal deal = dealOfNumber(number);
            ASSERT_EQ(deal.puzzle, list.puzzle);
            if (list.puzzle == Puzzle::ColourGroups) {
                ASSERT_EQ(colourSolver().distance(stateFromBoard(deal.position, deal.offsets)), list.distance) << number;
            } else {
                ASSERT_TRUE(hasReachableParity(deal.position, deal.offsets)) << number;
            }
        }
    }
    EXPECT_TRUE(farPositions(Puzzle::Numbers, 42).empty());
    EXPECT_TRUE(farPositions(Puzzle::ColourGroups, 44).empty());
}
