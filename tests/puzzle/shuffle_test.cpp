#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/random_source.h"
#include "puzzle/shuffle.h"
#include "support/cross_checks.h"

namespace kova {

namespace {

// Random numbers from a seeded Mersenne Twister, or from a script, counting how many
// were taken.
struct CountingRandom : RandomSource {
    std::mt19937_64 generator;
    std::vector<double> script;
    std::size_t draws = 0;

    void seed(double) override {}
    double unit() override {
        const std::size_t index = draws++;
        if (index < script.size()) return script[index];
        return static_cast<double>(generator() >> 11) * 0x1.0p-53;
    }
};

TEST(Shuffle, NumberedShufflesAreEvenPermutationsOfTheCross) {
    const Board ordered = orderedCross();
    int unchangedCells = 0;
    for (unsigned seed = 1; seed <= 500; ++seed) {
        CountingRandom random;
        random.generator.seed(seed);
        Board position = ordered;
        shuffleBoard(random, position);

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
    CountingRandom random;
    for (int pair = 0; pair < kShuffleSwaps / 2; ++pair) {
        random.script.insert(random.script.end(), oddSwap.begin(), oddSwap.end());
        random.script.insert(random.script.end(), evenSwap.begin(), evenSwap.end());
    }
    Board position = orderedCross();
    shuffleBoard(random, position);

    EXPECT_EQ(random.draws, random.script.size());
    // Each pair of swaps turns the values a, b, c of (2, 4), (3, 2), (5, 3) into b, c, a;
    // 50 pairs are 16 whole turns and two more, which leave c, a, b.
    Board expected = orderedCross();
    expected[2][4] = 11;
    expected[3][2] = 2;
    expected[5][3] = 3;
    EXPECT_EQ(position, expected);
}

TEST(Shuffle, BoardWithFewerThanTwoPiecesIsLeftAlone) {
    CountingRandom random;
    Board position{};
    shuffleBoard(random, position);
    EXPECT_EQ(position, Board{});
    position[3][3] = 4;
    shuffleBoard(random, position);
    EXPECT_EQ(position[3][3], 4);
}

}  // namespace

}  // namespace kova
