/*
 * Checks that positions and numbers translate both ways for the numbered and the colour-group
 * puzzle. Deals come from random play, from chosen numbers and from a shuffle, and each of these
 * must count as reachable. Hand-built deals that break one rule must fail `isReachable` and also
 * get no number from `indexOfDeal`. The generators have fixed seeds in the random play, so a
 * failing game can be repeated.
 */
#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <utility>

#include "puzzle/deal.h"
#include "puzzle/position_index.h"
#include "puzzle/random_source.h"
#include "support/cross_checks.h"
#include "support/test_device.h"

namespace kova {

namespace {

constexpr std::string_view kOps[] = {kMoveLeft, kMoveRight, kMoveUp, kMoveDown};

// A deal some random legal moves away from the ordered cross.
Deal playedDeal(Puzzle puzzle, std::mt19937& random, int moves) {
    Deal deal = orderedDeal(puzzle);
    for (int i = 0; i < moves; ++i) {
        // A draw that would push an arm past its travel is skipped but still counted, so `moves`
        // is an upper limit on the moves made, not their exact number.
        const std::string_view op = kOps[random() % 4];
        if (isMoveAllowed(op, deal.offsets)) applyMove(deal.position, deal.offsets, op);
    }
    return deal;
}

TEST(Deals, EveryReachedPositionHasANumberThatGivesItBack) {
    for (Puzzle puzzle : {Puzzle::Numbers, Puzzle::ColourGroups}) {
        SCOPED_TRACE(nameOf(puzzle));
        std::mt19937 random(puzzle == Puzzle::Numbers ? 1u : 2u);
        for (int game = 0; game < 200; ++game) {
            const Deal deal = playedDeal(puzzle, random, 1 + game % 40);
            ASSERT_TRUE(isReachable(deal));
            const auto index = indexOfDeal(deal);
            ASSERT_TRUE(index.has_value());
            ASSERT_LT(*index, positionCount(puzzle));
            // The offset pair is the high part of a number and the arrangement the low part.
            // Dividing by the arrangements of one pair, 239500800 for the numbered puzzle, must
            // therefore give the pair's own index, from 0 to 8.
            EXPECT_EQ(*index / arrangementCount(puzzle), static_cast<std::uint64_t>(offsetIndex(deal.offsets)));
            EXPECT_EQ(dealAtIndex(puzzle, *index), deal);
        }
        // And every number, the first and the last included, is a reachable deal.
        for (std::uint64_t index : {std::uint64_t{0}, positionCount(puzzle) / 3, positionCount(puzzle) - 1}) {
            const auto deal = dealAtIndex(puzzle, index);
            ASSERT_TRUE(deal.has_value()) << index;
            EXPECT_TRUE(isReachable(*deal)) << index;
            EXPECT_EQ(indexOfDeal(*deal), index);
        }
        // Numbers run from 0 to the count less one, so the count itself is the first one refused.
        EXPECT_FALSE(dealAtIndex(puzzle, positionCount(puzzle)).has_value());
    }
    EXPECT_EQ(positionCount(Puzzle::Numbers), 2155507200u);  // 9 x 12! / 2
    EXPECT_EQ(positionCount(Puzzle::ColourGroups), 3326400u);  // 9 x 12! / 3!^4
}

TEST(Deals, TheShuffleDealsAReachablePosition) {
    for (Puzzle puzzle : {Puzzle::Numbers, Puzzle::ColourGroups}) {
        SeededRandom random;
        random.seed(puzzle == Puzzle::Numbers ? 3.5 : 7.25);
        const Deal deal = shuffledDeal(puzzle, random);
        EXPECT_EQ(deal.puzzle, puzzle);
        EXPECT_EQ(deal.offsets, (BarOffsets{1, 1}));
        EXPECT_TRUE(isReachable(deal)) << nameOf(puzzle);
    }
}

TEST(Deals, PositionsTheMovesCannotReachHaveNoNumber) {
    const auto swapped = [](Puzzle puzzle, CellPlace a, CellPlace b) {
        Deal deal = orderedDeal(puzzle);
        std::swap(deal.position[a.first][a.second], deal.position[b.first][b.second]);
        return deal;
    };
    Deal offTheArms = orderedDeal(Puzzle::Numbers);
    std::swap(offTheArms.position[2][3], offTheArms.position[2][2]);  // a corner cell
    Deal freeCellFilled = orderedDeal(Puzzle::Numbers);
    freeCellFilled.position[3][1] = 12;  // a free cell of the horizontal band, a piece twice
    Deal unusedRow = orderedDeal(Puzzle::ColourGroups);
    unusedRow.position[0][3] = 1;
    Deal armOutOfTravel = orderedDeal(Puzzle::Numbers);
    armOutOfTravel.offsets.yOffset = 3;
    Deal numbersAsGroups = orderedDeal(Puzzle::Numbers);
    // The board stays a valid numbered cross and only the puzzle changes: its labels run to 12,
    // while the colour groups use 1 to 4, three pieces each.
    numbersAsGroups.puzzle = Puzzle::ColourGroups;
    const struct {
        const char* what;
        Deal deal;
    } unreachable[] = {
        {"two numbered pieces exchanged (odd)", swapped(Puzzle::Numbers, {2, 3}, {2, 4})},
        {"a piece off the arms", offTheArms},
        {"a free cell holding a piece", freeCellFilled},
        {"row 0 holding a piece", unusedRow},
        {"an arm past its travel", armOutOfTravel},
        {"the numbered pieces dealt as colour groups", numbersAsGroups},
    };
    for (const auto& [what, deal] : unreachable) {
        EXPECT_FALSE(isReachable(deal)) << what;
        EXPECT_FALSE(indexOfDeal(deal).has_value()) << what;
    }
    // Exchanging two colour groups' pieces, or numbered pieces twice, stays reachable.
    EXPECT_TRUE(isReachable(swapped(Puzzle::ColourGroups, {2, 3}, {2, 4})));
    Deal twice = swapped(Puzzle::Numbers, {2, 3}, {2, 4});
    // This exchanges 7 and 11 after 1 and 2 were exchanged. Two exchanges make an even
    // permutation, which the moves can reach while both arms are centred.
    std::swap(twice.position[4][2], twice.position[5][3]);
    EXPECT_TRUE(isReachable(twice));
}

}  // namespace

}  // namespace kova
