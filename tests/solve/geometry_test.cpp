/*
 * Checks the solver's compact cross states against the puzzle's own board rules, then the
 * numberings that turn those states into indices. Random walks from the ordered cross compare
 * moves and parity step by step; sampled indices are turned into states and back, and their
 * neighbours compared with moves made on whole states. The last test follows blocks of the census
 * numbering through each legal move. Constant seeds give each test the same sequence on every run,
 * so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "puzzle/layouts.h"
#include "solve/geometry.h"
#include "solve/spaces.h"
#include "solve/small_solvers.h"

using namespace kova;
using namespace kova::solve;

// The slot maps must move pieces exactly as the puzzle's applyMove does, from any offsets.
TEST(KovaSolveGeometry, SlotMovesFollowTheBoardMoves) {
    // The generator carries on from the first pass into the second, so the two puzzles get
    // different walks.
    std::mt19937 random(7);
    for (bool colours : {false, true}) {
        Board board = boardFromGrid(layoutsOf(puzzleOf(colours)).start);
        BarOffsets offsets;
        CrossState state = orderedState(puzzleOf(colours));
        for (int move : randomMoves(random, 400, colours)) {
            applyMove(board, offsets, moveName(move));
            state = movedState(state, move);
            // Board and state are each advanced from their own previous value, so one mismatch
            // would spoil all later steps; ASSERT stops at the first.
            ASSERT_EQ(state.offset, offsetIndex(offsets));
            ASSERT_EQ(boardOf(state), board);
            ASSERT_EQ(stateFromBoard(board, offsets), state);
        }
    }
}

TEST(KovaSolveGeometry, RefusedMovesMatchTheLegalityRule) {
    // A negative target marks a refused move, so its sign alone has to agree with the rule for
    // each pair of offset and move.
    for (int o = 0; o < kOffsetCount; ++o)
        for (int m = 0; m < kMoveCount; ++m)
            EXPECT_EQ(geometry().target[o][m] >= 0, isMoveAllowed(moveName(m), offsetsOf(o))) << o << " " << m;
    EXPECT_EQ(moveIndex("x-"), 0);
    EXPECT_EQ(moveIndex("y-"), 3);
    // Names match by exact case, and an empty name gives kNoMove like any other unknown one.
    EXPECT_EQ(moveIndex("X-"), kNoMove);
    EXPECT_EQ(moveIndex(""), kNoMove);
}

// Every reachable arrangement has the parity that the geometry assigns to its offsets.
TEST(KovaSolveGeometry, MovesKeepTheParityOfEachOffsetPair) {
    std::mt19937 random(11);
    CrossState state = orderedState(Puzzle::Numbers);
    EXPECT_FALSE(geometry().oddOffset[kCentredOffset]);
    for (int move : randomMoves(random, 2000)) {
        state = movedState(state, move);
        ASSERT_EQ(isOddArrangement(state), geometry().oddOffset[state.offset]);
    }
}

TEST(KovaSolveSpaces, IndicesAndPositionsCorrespondOneToOne) {
    std::mt19937_64 random(3);
    const NumberedSpace numbered;
    const NumberedCensusSpace census;
    const ColourSpace colour;
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t n = random() % numbered.size();
        const CrossState state = numbered.stateAt(n);
        ASSERT_EQ(isOddArrangement(state), geometry().oddOffset[state.offset]);
        ASSERT_EQ(numbered.indexOf(state), n);
        // The same n indexes both numberings, so the census must have at least as many indices as
        // the numbered space.
        const CrossState counted = census.stateAt(n);
        ASSERT_EQ(isOddArrangement(counted), geometry().oddOffset[counted.offset]);
        ASSERT_EQ(census.indexOf(counted), n);
        const std::uint64_t c = random() % colour.size();
        const CrossState grouped = colour.stateAt(c);
        ASSERT_EQ(colour.indexOf(grouped), c);
        // Colour states hold group numbers 0 to 3 in place of pieces, three of each: 4 x 3 = 12
        // filled slots.
        for (int group = 0; group < 4; ++group)
            ASSERT_EQ(std::count(grouped.pieceAt.begin(), grouped.pieceAt.end(), group), 3);
    }
    // Random draws would hardly ever hit the ends of a range, so the last numbered index and the
    // first colour index are tried by themselves.
    EXPECT_EQ(numbered.indexOf(numbered.stateAt(numbered.size() - 1)), numbered.size() - 1);
    EXPECT_EQ(colour.indexOf(colour.stateAt(0)), 0u);
}

TEST(KovaSolveSpaces, NeighboursAreTheStatesOneMoveAway) {
    std::mt19937_64 random(5);
    auto check = [&random](const auto& space, int trials) {
        for (int i = 0; i < trials; ++i) {
            const std::uint64_t index = random() % space.size();
            const CrossState state = space.stateAt(index);
            std::uint64_t next[4];
            const int count = space.neighbours(index, next);
            std::set<std::uint64_t> expected;
            for (int m = 0; m < kMoveCount; ++m)
                if (geometry().target[state.offset][m] >= 0) expected.insert(space.indexOf(movedState(state, m)));
            // Comparing as sets leaves the order of the neighbours free here.
            ASSERT_EQ(std::set<std::uint64_t>(next, next + count), expected) << index;
        }
    };
    check(NumberedSpace(), 200);
    check(NumberedCensusSpace(), 200);
    // The grouped space finds its neighbours on slot masks: every index, against whole states.
    const ColourSpace colours;
    // The step of 7 samples indices 0, 7, 14 and so on across the whole range.
    for (std::uint64_t index = 0; index < colours.size(); index += 7) {
        const CrossState state = colours.stateAt(index);
        std::uint64_t next[4];
        const int count = colours.neighbours(index, next);
        int k = 0;
        for (int m = 0; m < kMoveCount; ++m) {
            if (geometry().target[state.offset][m] >= 0) {
                // Here order counts: neighbours come by rising move number with refused moves left
                // out, not as gaps. If only moves 1 and 3 are legal, next[0] belongs to move 1 and
                // next[1] to move 3.
                ASSERT_EQ(next[k++], colours.indexOf(movedState(state, m))) << index;
            }
        }
        ASSERT_EQ(k, count);
    }
}

// The census's numbering: the moves of the horizontal arm, and those of the vertical arm at
// the middle horizontal offset, send every position of a block to the same place in the
// block movedBlock() names, which is that of the same group; the others (the vertical arm's
// at the side offsets) keep a neighbour among the 90 blocks that share the lead's first column.
TEST(KovaSolveSpaces, CensusNumberingSendsBlocksWhole) {
    const NumberedCensusSpace space;
    const std::uint64_t blockSize = space.blockSize();
    // The remainder drops the offset's share of the index and the division drops the place within
    // the block. With 1000 arrangements in blocks of 100, index 2345 gives 345, then block 3.
    auto blockOf = [&](std::uint64_t index) { return index % space.arrangements() / blockSize; };
    std::mt19937_64 random(13);
    std::set<std::pair<int, int>> ranked;
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t index = random() % space.size();
        const CrossState state = space.stateAt(index);
        const std::uint64_t group = random() % (space.arrangements() / blockSize);
        for (int m = 0; m < kMoveCount; ++m) {
            const int target = geometry().target[state.offset][m];
            if (target < 0) continue;
            const std::uint64_t next = space.indexOf(movedState(state, m));
            const std::uint64_t block = space.movedBlock(state.offset, m, blockOf(index));
            if (block == kNoBlock) {
                ranked.insert({state.offset, m});
                // Blocks 95 and 130 both divide to 1, so a move between them would pass; one from
                // 95 to 180 would not.
                ASSERT_EQ(blockOf(next) / 90, blockOf(index) / 90) << index << " " << m;
                continue;
            }
            ASSERT_EQ(block, blockOf(next)) << index << " " << m;
            ASSERT_EQ(next % blockSize, index % blockSize) << index << " " << m;
            ASSERT_EQ(space.movedBlock(state.offset, m, space.blockOfGroup(state.offset, group)), space.blockOfGroup(target, group));
        }
    }
    // Pairs of offset index and move. Offsets 3 to 5, the middle horizontal ones, are absent
    // because vertical moves there send blocks whole. The comparison is exact, so the samples must
    // meet all eight pairs; far fewer trials could fail it by chance.
    const std::set<std::pair<int, int>> vertical = {{0, 3}, {1, 2}, {1, 3}, {2, 2}, {6, 3}, {7, 2}, {7, 3}, {8, 2}};
    EXPECT_EQ(ranked, vertical);
}
