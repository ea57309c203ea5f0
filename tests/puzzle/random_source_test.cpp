/*
 * Checks that seeded units stay in [0, 1), spread evenly, and differ between two sources given the
 * same seed.
 */
#include <gtest/gtest.h>

#include "puzzle/random_source.h"

namespace kova {

namespace {

TEST(RandomSource, UnitsLieInZeroToOneAndSpreadOverIt) {
    SeededRandom source;
    source.seed(43200.0);
    int quarters[4] = {};
    for (int i = 0; i < 40000; ++i) {
        const double value = source.unit();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        // The range checks must come first: 0.99 lands in quarter 3, but 1.0 would index past the
        // array.
        ++quarters[static_cast<int>(value * 4)];
    }
    for (int count : quarters) EXPECT_NEAR(count, 10000, 600);
}

TEST(RandomSource, RunsSeededInTheSameHundredthDiffer) {
    SeededRandom first;
    SeededRandom second;
    first.seed(3600.25);
    second.seed(3600.25);
    bool differ = false;
    for (int i = 0; i < 4 && !differ; ++i) differ = first.unit() != second.unit();
    EXPECT_TRUE(differ);
}

}  // namespace

}  // namespace kova
