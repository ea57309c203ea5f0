#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/deal.h"
#include "puzzle/layouts.h"
#include "puzzle/move_history.h"
#include "puzzle/piece_styles.h"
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

// The homes of the pieces as the game's description gives them: each colour group fills
// one quadrant of the cross, and the numbered pieces of that quadrant are coloured like it.
struct Home {
    int row, col;
    int number;  // the numbered piece at home there
    int group;   // the colour group at home there
};
constexpr Home kHomes[] = {
    {2, 3, 1, 1}, {3, 2, 3, 1}, {3, 3, 4, 1},    // upper left
    {2, 4, 2, 2}, {3, 4, 5, 2}, {3, 5, 6, 2},    // upper right
    {4, 2, 7, 3}, {4, 3, 8, 3}, {5, 3, 11, 3},   // lower left
    {4, 4, 9, 4}, {4, 5, 10, 4}, {5, 4, 12, 4},  // lower right
};

TEST(Layouts, LoadTheOrderedCrossOfEachPuzzleOverAnEarlierGame) {
    for (Puzzle puzzle : {Puzzle::Numbers, Puzzle::ColourGroups}) {
        SCOPED_TRACE(nameOf(puzzle));
        Board position{};
        Board goal{};
        for (auto& row : position) row.fill(7);  // left over from an earlier game
        goal = position;
        loadLayouts(puzzle, position, goal);
        Board expected{};
        for (const Home& home : kHomes)
            expected[home.row][home.col] = static_cast<std::int16_t>(puzzle == Puzzle::Numbers ? home.number : home.group);
        EXPECT_EQ(position, expected);
        EXPECT_EQ(goal, expected);
        EXPECT_TRUE(isSolved(position, goal));
        // The study mode and the ordering games start from it with both arms centred.
        EXPECT_EQ(orderedDeal(puzzle), (Deal{puzzle, expected, BarOffsets{1, 1}}));
    }
    for (const Home& home : kHomes)
        EXPECT_EQ(kPieceStyles.numberColours[home.number], kPieceStyles.groupColours[home.group]) << home.number;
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
    for (Puzzle mode : {Puzzle::Numbers, Puzzle::ColourGroups}) {
        TestDevice device;
        LiveGame game;
        Board goal{};
        game.history.clear();
        loadLayouts(mode, game.position, goal);
        const std::vector<int> pieces = piecesOf(game.position);
        ASSERT_EQ(pieces.size(), 12u);
        game.history.record(game.position, game.offsets, "");

        std::mt19937 random(mode == Puzzle::ColourGroups ? 2u : 1u);  // the seeds of the menu entries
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
            expectCrossInvariants(game, pieces, "mode " + nameOf(mode) + " step " +
                                                     std::to_string(step) + " after " + what);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace

}  // namespace kova
