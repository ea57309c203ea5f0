#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "hints/quick_optimum.h"
#include "puzzle/deal.h"
#include "puzzle/game.h"
#include "puzzle/random_source.h"
#include "solve/solver.h"
#include "solve/bfs.h"

namespace kova {
namespace {

// Tables that are never ready.
struct TablesOnTheirWay final : HintSource {
    int calls = 0;
    Hint hintFor(Puzzle, const Board&, const BarOffsets&) override {
        ++calls;
        return {Hint::Status::Calculating, 0, Action::None, "tabla NUMEROS"};
    }
};

struct Shuffles final : RandomSource {
    std::mt19937 generator{27};
    void seed(double) override {}
    double unit() override { return std::uniform_real_distribution<double>(0, 1)(generator); }
};

// The quick optimum is the exact distance: the same as another exact search's (over other
// patterns) for shuffled deals, and one move along its solution is one closer.
TEST(QuickOptimum, GivesTheExactDistanceWhileTheTablesAreOnTheirWay) {
    TablesOnTheirWay tables;
    QuickOptimum quick(tables);
    std::vector<solve::PatternTable> patterns;
    patterns.push_back(solve::buildPatternTable({0, 1, 2, 3}, solve::workerCount()));
    patterns.push_back(solve::buildPatternTable({8, 9, 10, 11}, solve::workerCount()));
    const auto standard = std::make_unique<solve::NumberedSolver>(std::move(patterns));
    Shuffles random;
    for (int i = 0; i < 12; ++i) {
        const Deal deal = shuffledDeal(Puzzle::Numbers, random);
        const Hint hint = quick.hintFor(Puzzle::Numbers, deal.position, deal.offsets);
        ASSERT_EQ(hint.status, Hint::Status::Ready);
        EXPECT_EQ(hint.distance, static_cast<int>(standard->solve(stateFromBoard(deal.position, deal.offsets)).size()));
        Board after = deal.position;
        BarOffsets offsets = deal.offsets;
        applyMove(after, offsets, moveOperator(hint.move));
        EXPECT_EQ(quick.hintFor(Puzzle::Numbers, after, offsets).distance, hint.distance - 1);
    }
    // COLORES waits for its own tables.
    const Deal colours = orderedDeal(Puzzle::ColourGroups);
    EXPECT_EQ(quick.hintFor(Puzzle::ColourGroups, colours.position, colours.offsets).status, Hint::Status::Calculating);
}

}  // namespace
}  // namespace kova
