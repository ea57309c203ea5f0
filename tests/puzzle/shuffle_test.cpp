#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "console/test_device.h"
#include "console/text_screen.h"
#include "puzzle/board.h"
#include "puzzle/game_state.h"
#include "puzzle/shuffle.h"
#include "support/cross_checks.h"

namespace {

// A test device whose random numbers come from a seeded Mersenne Twister, or from a
// script, counting how many were taken.
struct CountingDevice : TestDevice {
    std::mt19937_64 generator;
    std::vector<double> script;
    std::size_t draws = 0;

    double randomUnit() override {
        const std::size_t index = draws++;
        if (index < script.size()) return script[index];
        return static_cast<double>(generator() >> 11) * 0x1.0p-53;
    }
};

TEST(Shuffle, NumberedShufflesAreEvenPermutationsOfTheCross) {
    const Board ordered = orderedCross();
    int unchangedCells = 0;
    for (unsigned seed = 1; seed <= 500; ++seed) {
        CountingDevice device;
        device.generator.seed(seed);
        TextScreen screen(device);
        Board position = ordered;
        shuffleBoard(screen, position);

        std::vector<int> values;
        for (int row = 0; row <= 6; ++row)
            for (int col = 0; col <= 6; ++col) {
                if (ordered[row][col] == 0)
                    ASSERT_EQ(position[row][col], 0) << "seed " << seed << " (" << row << ", " << col << ")";
                else
                    values.push_back(position[row][col]);
                if (position[row][col] == ordered[row][col] && ordered[row][col] != 0) ++unchangedCells;
            }
        std::sort(values.begin(), values.end());
        ASSERT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})) << "seed " << seed;
        ASSERT_TRUE(isEvenPermutation(position)) << "seed " << seed;
    }
    // A real scramble: on average only about one piece in twelve stays home.
    EXPECT_LT(unchangedCells, 500 * 12 / 4);
}

TEST(Shuffle, DrawsRowThenColumnAndRedrawsOnlyTheSecondCell) {
    // Odd swaps exchange (2, 4) and (3, 2), even swaps (3, 2) and (5, 3). The script also
    // lands on empty cells and draws the first cell again as the second, so any other
    // reading of the numbers takes other cells or another count.
    const std::vector<double> oddSwap = {
        0.0,  0.0,   // (2, 2) is empty: draw the first cell again
        0.0,  0.5,   // first cell (2, 4)
        0.0,  0.5,   // (2, 4) again: draw only the second cell again
        0.25, 0.0,   // second cell (3, 2)
    };
    const std::vector<double> evenSwap = {
        0.25,   0.0,     // first cell (3, 2)
        0.9999, 0.9999,  // (5, 5) is empty: draw the second cell again
        0.75,   0.25,    // second cell (5, 3)
    };
    CountingDevice device;
    for (int pair = 0; pair < kShuffleSwaps / 2; ++pair) {
        device.script.insert(device.script.end(), oddSwap.begin(), oddSwap.end());
        device.script.insert(device.script.end(), evenSwap.begin(), evenSwap.end());
    }
    TextScreen screen(device);
    Board position = orderedCross();
    shuffleBoard(screen, position);

    EXPECT_EQ(device.draws, device.script.size());
    // Each pair of swaps turns the values a, b, c of (2, 4), (3, 2), (5, 3) into b, c, a;
    // 50 pairs are 16 whole turns and two more, which leave c, a, b.
    Board expected = orderedCross();
    expected[2][4] = 11;
    expected[3][2] = 2;
    expected[5][3] = 3;
    EXPECT_EQ(position, expected);
}

TEST(Shuffle, BoardWithFewerThanTwoPiecesIsLeftAlone) {
    CountingDevice device;
    TextScreen screen(device);
    Board position{};
    shuffleBoard(screen, position);
    EXPECT_EQ(position, Board{});
    position[3][3] = 4;
    shuffleBoard(screen, position);
    EXPECT_EQ(position[3][3], 4);
}

}  // namespace
