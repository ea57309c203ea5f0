#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/move_history.h"
#include "puzzle/layouts.h"
#include "puzzle/shuffle.h"
#include "support/cross_checks.h"
#include "support/test_device.h"

namespace kova {

namespace {

LayoutGrid gridOf(const Board& board) {
    LayoutGrid grid{};
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col) grid[row - 1][col - 1] = board[row][col];
    return grid;
}

TEST(Layouts, LoadGivesStartEqualToGoalForEveryMode) {
    for (int mode : {kModeNumeros, kModeColores, kModeEstudio}) {
        Board position{};
        Board goal{};
        position[3][3] = 99;  // left over from an earlier game
        loadLayouts(mode, position, goal);
        EXPECT_EQ(position, goal) << mode;
        EXPECT_EQ(gridOf(position), kLayouts[mode].start) << mode;
        EXPECT_TRUE(isSolved(position, goal)) << mode;
    }
    Board position{};
    Board goal{};
    loadLayouts(kModeColores, position, goal);
    EXPECT_EQ(position[3][5], 2);
    EXPECT_EQ(position[5][3], 3);
}

TEST(Moves, WorkedExampleFromOrderedCross) {
    Board position = orderedCross();
    BarOffsets offsets{1, 1};
    applyMove(position, offsets, "x-");
    const LayoutGrid afterLeft = {{
        {0, 0, 0, 0, 0, 0},
        {0, 0, 1, 2, 0, 0},
        {3, 4, 5, 6, 0, 0},
        {7, 8, 9, 10, 0, 0},
        {0, 0, 11, 12, 0, 0},
        {0, 0, 0, 0, 0, 0},
    }};
    EXPECT_EQ(gridOf(position), afterLeft);
    EXPECT_EQ(offsets, (BarOffsets{0, 1}));

    applyMove(position, offsets, "y+");
    const LayoutGrid afterUp = {{
        {0, 0, 1, 2, 0, 0},
        {0, 0, 5, 6, 0, 0},
        {3, 4, 9, 10, 0, 0},
        {7, 8, 11, 12, 0, 0},
        {0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},
    }};
    EXPECT_EQ(gridOf(position), afterUp);
    EXPECT_EQ(offsets, (BarOffsets{0, 0}));
    EXPECT_FALSE(isSolved(position, orderedCross()));
}

// The operator that undoes `op`.
std::string_view opposite(std::string_view op) {
    if (op == kMoveLeft) return kMoveRight;
    if (op == kMoveRight) return kMoveLeft;
    return op == kMoveUp ? kMoveDown : kMoveUp;
}

TEST(Moves, EachOperatorIsUndoneByItsOpposite) {
    for (std::string_view op : {kMoveLeft, kMoveRight, kMoveUp, kMoveDown}) {
        Board position = orderedCross();
        BarOffsets offsets{1, 1};
        applyMove(position, offsets, op);
        EXPECT_NE(position, orderedCross()) << op;
        applyMove(position, offsets, opposite(op));
        EXPECT_EQ(position, orderedCross()) << op;
        EXPECT_EQ(offsets, (BarOffsets{1, 1})) << op;
    }
}

TEST(Moves, SecondMoveTowardsAnEndIsRefused) {
    const struct {
        std::string_view op;
        BarOffsets atEnd;
    } cases[] = {{"x-", {0, 1}}, {"x+", {2, 1}}, {"y+", {1, 0}}, {"y-", {1, 2}}};
    for (const auto& c : cases) {
        Board position = orderedCross();
        BarOffsets offsets{1, 1};
        EXPECT_TRUE(isMoveAllowed(c.op, offsets)) << c.op;
        applyMove(position, offsets, c.op);
        EXPECT_EQ(offsets, c.atEnd) << c.op;
        EXPECT_FALSE(isMoveAllowed(c.op, offsets)) << c.op;
        EXPECT_TRUE(isMoveAllowed(opposite(c.op), offsets)) << c.op;
        const Board before = position;
        applyMove(position, offsets, c.op);
        EXPECT_EQ(position, before) << c.op;
        EXPECT_EQ(offsets, c.atEnd) << c.op;
    }
}

TEST(Moves, UnknownTextsAndDamagedOffsetsChangeNothing) {
    for (std::string_view op : {"", "x", "y", "X-", "Y+", "x-x", "-x", "x- ", "z+", "xx"}) {
        Board position = orderedCross();
        BarOffsets offsets{1, 1};
        applyMove(position, offsets, op);
        EXPECT_EQ(position, orderedCross()) << op;
        EXPECT_EQ(offsets, (BarOffsets{1, 1})) << op;
        EXPECT_FALSE(isMoveAllowed(op, offsets)) << op;
    }
    // Offsets outside 0..2 would send the exchanges off the board.
    for (BarOffsets damaged : {BarOffsets{3, 1}, BarOffsets{-1, 1}, BarOffsets{1, 7}, BarOffsets{1, -4}}) {
        for (std::string_view op : {kMoveLeft, kMoveRight, kMoveUp, kMoveDown}) {
            Board position = orderedCross();
            BarOffsets offsets = damaged;
            applyMove(position, offsets, op);
            EXPECT_EQ(position, orderedCross()) << op;
            EXPECT_EQ(offsets, damaged) << op;
        }
    }
}

TEST(Solved, FalseWhenAnyCellDiffers) {
    const Board goal = orderedCross();
    Board position = goal;
    EXPECT_TRUE(isSolved(position, goal));
    position[1][1] = 5;  // even a cell outside the cross counts
    EXPECT_FALSE(isSolved(position, goal));
    position = goal;
    position[0][0] = 5;  // row 0 and column 0 are not part of the board
    EXPECT_TRUE(isSolved(position, goal));
}

// A position with its history, moved by hand.
struct LiveGame {
    Board position{};
    BarOffsets offsets;
    MoveHistory history;
};

// The invariants of the cross: every cell outside the bands and every free cell is empty,
// every cell of both arms holds a piece, row 0 and column 0 are untouched, and the pieces
// are the same multiset as at the start.
void expectCrossInvariants(const LiveGame& game, const std::vector<int>& pieces, const std::string& context) {
    const int x = game.offsets.xOffset;
    const int y = game.offsets.yOffset;
    ASSERT_TRUE(x >= 0 && x <= 2 && y >= 0 && y <= 2) << context;
    std::vector<int> found;
    for (int row = 0; row <= 6; ++row)
        for (int col = 0; col <= 6; ++col) {
            const int value = game.position[row][col];
            const bool horizontalBand = row == 3 || row == 4;
            const bool verticalBand = col == 3 || col == 4;
            const bool onArm = (horizontalBand && col >= x + 1 && col <= x + 4) ||
                               (verticalBand && row >= y + 1 && row <= y + 4);
            if (row == 0 || col == 0 || !onArm) {
                ASSERT_EQ(value, 0) << context << " at (" << row << ", " << col << ")";
            } else {
                ASSERT_NE(value, 0) << context << " at (" << row << ", " << col << ")";
                found.push_back(value);
            }
        }
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found, pieces) << context;
}

std::vector<int> piecesOf(const Board& board) {
    std::vector<int> pieces;
    for (const auto& row : board)
        for (int value : row)
            if (value != 0) pieces.push_back(value);
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

TEST(Invariants, HoldThroughLongRandomPlayShufflesAndRestores) {
    for (int mode : {kModeNumeros, kModeColores}) {
        TestDevice device;
        LiveGame game;
        Board goal{};
        game.history.clear();
        loadLayouts(mode, game.position, goal);
        const std::vector<int> pieces = piecesOf(game.position);
        ASSERT_EQ(pieces.size(), 12u);
        game.history.record(game.position, game.offsets, "");

        std::mt19937 random(static_cast<unsigned>(mode));
        const std::string_view ops[] = {kMoveLeft, kMoveRight, kMoveUp, kMoveDown};
        for (int step = 0; step < 20000; ++step) {
            const int action = static_cast<int>(random() % 100);
            std::string what;
            if (action < 80) {
                const std::string_view op = ops[random() % 4];
                what = std::string(op);
                if (!isMoveAllowed(op, game.offsets)) continue;
                game.history.advanceForMove();  // a restart keeps the move, as in play
                applyMove(game.position, game.offsets, op);
                game.history.record(game.position, game.offsets, op);
            } else if (action < 88) {
                what = "stepBack";
                if (game.history.stepBack()) game.history.restore(game.position, game.offsets);
            } else if (action < 96) {
                what = "stepForward";
                if (game.history.stepForward()) game.history.restore(game.position, game.offsets);
            } else if (action < 98) {
                what = "rewind";
                game.history.rewind();
                game.history.restore(game.position, game.offsets);
            } else {
                // The shuffle is dealt with both arms centred.
                what = "shuffle";
                if (game.offsets != BarOffsets{1, 1}) continue;
                shuffleBoard(device, game.position);
            }
            expectCrossInvariants(game, pieces, "mode " + std::to_string(mode) + " step " +
                                                     std::to_string(step) + " after " + what);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace

}  // namespace kova
