#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <utility>

#include "puzzle/layouts.h"
#include "puzzle/parity.h"

using namespace kova;

// Random play from the ordered cross keeps the parity that the rule expects at every offset
// pair it reaches, and exchanging any two pieces there gives a position no play reaches.
TEST(Parity, PlayKeepsTheReachableParityAndASwapBreaksIt) {
    constexpr std::string_view kOperators[] = {kMoveLeft, kMoveRight, kMoveUp, kMoveDown};
    std::mt19937 random(5);
    Board board = boardFromGrid(kNumberedCross);
    BarOffsets offsets;
    EXPECT_FALSE(reachesOddArrangements(offsets));
    for (int step = 0; step < 3000; ++step) {
        const std::string_view op = kOperators[random() % 4];
        if (!isMoveAllowed(op, offsets)) continue;
        applyMove(board, offsets, op);
        ASSERT_TRUE(hasReachableParity(board, offsets)) << step;
        Board swapped = board;
        std::swap(swapped[3][3], swapped[4][4]);
        ASSERT_FALSE(hasReachableParity(swapped, offsets)) << step;
    }
}
