/*
 * Plays moves, steps and rewinds through `Game` and checks the position shown together with the
 * history's current and last index. A move writes the entry after the current one and drops what
 * lay beyond it, while steps only walk along the entries. Most tests share a fixture that starts
 * from the ordered cross and counts refusals. The `MoveHistory` tests drive the history directly,
 * where `advanceForMove` has to come before `record` for a move to get an entry of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/game.h"
#include "puzzle/layouts.h"
#include "puzzle/move_history.h"
#include "support/test_device.h"

namespace kova {

namespace {

// A study game through the mid end: the ordered cross recorded as entry 0.
struct HistoryTest : ::testing::Test {
    Game game;
    // Counts refusals from `act`, which the moves and steps below also go through. Tests compare
    // the running total, so an added refused action shifts the later expectations.
    int refusals = 0;

    void SetUp() override { game.start(orderedDeal(Puzzle::Numbers), FullHistoryRule::DropMove); }

    Outcome act(Action action) {
        const Outcome outcome = game.apply(action).outcome;
        if (outcome == Outcome::Refused) ++refusals;
        return outcome;
    }
    // An accepted move; false when it was not made.
    bool move(std::string_view op) { return act(moveAction(op)) == Outcome::Moved; }
    bool stepBack() { return act(Action::StepBack) == Outcome::SteppedBack; }
    bool stepForward() { return act(Action::StepForward) == Outcome::SteppedForward; }

    // What the player sees, without the history, so a test can tell a changed position from a
    // changed index.
    struct Live {
        Board position;
        BarOffsets offsets;
        bool operator==(const Live&) const = default;
    };
    Live live() const { return {game.position(), game.offsets()}; }

    void expectIndices(int current, int last) {
        EXPECT_EQ(game.history().current(), current);
        EXPECT_EQ(game.history().last(), last);
    }
};

TEST_F(HistoryTest, RefusedStepsChangeNothing) {
    const Live start = live();
    EXPECT_FALSE(stepBack());
    EXPECT_FALSE(stepForward());
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(live(), start);
    expectIndices(0, 0);
}

TEST_F(HistoryTest, StepsWalkBackAndForthThroughExactPositions) {
    // Both arms moved, one of them back and forth, so the offsets differ between entries.
    std::vector<Live> seen = {live()};
    // From offsets {1, 1}, "x-" takes the horizontal arm to 0 and "x+" brings it back to 1 after
    // the vertical arm has moved. The four entries thus have four different offset pairs, and
    // restoring a wrong one would show.
    for (std::string_view op : {"x-", "y-", "x+"}) {
        ASSERT_TRUE(move(op));
        seen.push_back(live());
    }
    expectIndices(3, 3);
    EXPECT_EQ(game.history().entry(2).opText(), "y-");

    for (int index = 2; index >= 0; --index) {
        EXPECT_TRUE(stepBack());
        EXPECT_EQ(live(), seen[static_cast<std::size_t>(index)]) << index;
        // Stepping back lowers the current index alone; the last stays at 3, which is what leaves
        // the later entries there for the steps forward.
        expectIndices(index, 3);
    }
    EXPECT_EQ(live().offsets, (BarOffsets{1, 1}));
    EXPECT_FALSE(stepBack());
    EXPECT_EQ(refusals, 1);

    for (int index = 1; index <= 3; ++index) {
        EXPECT_TRUE(stepForward());
        EXPECT_EQ(live(), seen[static_cast<std::size_t>(index)]) << index;
    }
    EXPECT_FALSE(stepForward());
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(live(), seen[3]);
}

TEST_F(HistoryTest, MoveAfterStepsBackTruncatesTheLine) {
    for (std::string_view op : {"x-", "y-", "x+"}) move(op);
    // The lambda also does the two steps back, from entry 3 to entry 1, before it returns the
    // position. The move that follows must come after it: "y+" then becomes entry 2 and the old
    // entries 2 and 3 are gone.
    const Live afterFirst = [&] {
        stepBack();
        stepBack();
        return live();
    }();
    ASSERT_TRUE(move("y+"));
    expectIndices(2, 2);
    EXPECT_EQ(game.history().entry(2).opText(), "y+");
    EXPECT_FALSE(stepForward());
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(stepBack());
    EXPECT_EQ(live(), afterFirst);
    EXPECT_TRUE(stepBack());
    EXPECT_EQ(live().offsets, (BarOffsets{1, 1}));
    EXPECT_TRUE(game.isSolved());
}

TEST_F(HistoryTest, RefusedMovesTouchNeitherPositionNorHistory) {
    ASSERT_TRUE(move("x-"));
    const Live before = live();
    // After "x-" the horizontal arm is at offset 0, the end of its travel, so a second move left
    // has nowhere to go.
    EXPECT_EQ(act(Action::MoveLeft), Outcome::Refused);
    EXPECT_EQ(live(), before);
    expectIndices(1, 1);
}

// The 601st move: the study drops it and shows its start again; the ordering game still
// makes it, as the new entry 0. Either way A and S are refused until the next move.
TEST_F(HistoryTest, SixHundredEntriesThenTheNextMoveRestartsByTheRuleOfTheGame) {
    // Kept to compare at the end: a restart must reuse the same storage rather than allocate a new
    // one.
    const auto* storage = game.history().storage();
    const std::string_view ops[] = {"x-", "x+"};
    // The capacity is even, so the alternating moves end on the ordered cross with the arm
    // centred. The next move left is therefore legal, and its outcome can come only from the full
    // history, not from a blocked arm.
    for (int i = 0; i < kHistoryCapacity; ++i) ASSERT_TRUE(move(ops[i % 2]));
    expectIndices(kHistoryCapacity, kHistoryCapacity);

    for (int i = 0; i < kHistoryCapacity; ++i) ASSERT_TRUE(stepBack());
    EXPECT_TRUE(game.isSolved());
    for (int i = 0; i < kHistoryCapacity; ++i) ASSERT_TRUE(stepForward());
    EXPECT_EQ(refusals, 0);

    const Live start = [] {
        Game fresh;
        fresh.start(orderedDeal(Puzzle::Numbers), FullHistoryRule::DropMove);
        return Live{fresh.position(), fresh.offsets()};
    }();
    EXPECT_EQ(act(Action::MoveLeft), Outcome::HistoryRestarted);
    EXPECT_EQ(live(), start);
    expectIndices(0, 0);
    EXPECT_FALSE(stepBack());
    EXPECT_FALSE(stepForward());
    EXPECT_EQ(game.history().storage(), storage);

    Game ordering;
    ordering.start(orderedDeal(Puzzle::Numbers), FullHistoryRule::KeepMove);
    for (int i = 0; i < kHistoryCapacity; ++i) ordering.apply(i % 2 ? Action::MoveRight : Action::MoveLeft);
    const ActionResult restart = ordering.apply(Action::MoveLeft);
    EXPECT_EQ(restart.outcome, Outcome::HistoryRestarted);
    // The kept move left the horizontal arm at offset 0, so the game is not solved even though the
    // history is back at entry 0.
    EXPECT_FALSE(restart.solved);
    EXPECT_EQ(ordering.offsets(), (BarOffsets{0, 1}));
    EXPECT_EQ(ordering.history().current(), 0);
    EXPECT_EQ(ordering.history().entry(0).xOffset, 0);
    EXPECT_EQ(ordering.apply(Action::StepBack).outcome, Outcome::Refused);
    // The opposite move restores the ordered cross and reports it solved: the goal is compared
    // with the position, not with entry 0, which now holds the position after the restarting move.
    const ActionResult back = ordering.apply(Action::MoveRight);
    EXPECT_EQ(back.outcome, Outcome::Moved);
    EXPECT_TRUE(back.solved);
}

TEST_F(HistoryTest, RewindShowsTheStartAndDropsTheLine) {
    const Live start = live();
    for (std::string_view op : {"y+", "x+"}) move(op);
    stepBack();
    EXPECT_EQ(act(Action::Rewind), Outcome::Rewound);
    EXPECT_EQ(live(), start);
    expectIndices(0, 0);
    EXPECT_FALSE(stepBack());
    EXPECT_FALSE(stepForward());
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(act(Action::Rewind), Outcome::Rewound);  // never refused
    EXPECT_EQ(refusals, 2);
    ASSERT_TRUE(move("y-"));
    expectIndices(1, 1);
    EXPECT_EQ(game.history().entry(1).opText(), "y-");
    // Entry 0 is a start and has no operator, so the list begins with the operator of entry 1.
    EXPECT_EQ(game.history().operatorsToCurrent(), (std::vector<std::string_view>{"y-"}));
}

TEST(MoveHistory, RestoreCopiesOnlyRowsAndColumnsOneToSix) {
    MoveHistory history;
    Board position = boardFromGrid(kNumberedCross);
    BarOffsets offsets;
    // Without `advanceForMove` the position goes into entry 0, the current one of a new history.
    // The empty operator marks a start.
    history.record(position, offsets, "");
    position[0][3] = 77;
    position[4][0] = 78;
    position[1][1] = 5;  // a stray value outside the cross is put back to 0
    history.restore(position, offsets);
    EXPECT_EQ(position[0][3], 77);
    EXPECT_EQ(position[4][0], 78);
    EXPECT_EQ(position[1][1], 0);
}

TEST(MoveHistory, ClearDiscardsEntriesAndKeepsItsStorage) {
    MoveHistory history;
    const Board position = boardFromGrid(kNumberedCross);
    for (std::string_view op : {"y+", "x+"}) {
        // Advancing first puts the two moves in entries 1 and 2. Recording without it would
        // overwrite the current entry.
        history.advanceForMove();
        history.record(position, {}, op);
    }
    const auto* storage = history.storage();
    history.clear();
    EXPECT_EQ(history.current(), 0);
    EXPECT_EQ(history.last(), 0);
    EXPECT_EQ(history.storage(), storage);
    // A cleared entry reads as two blanks, the width of an operator, and not as an empty string.
    EXPECT_EQ(history.entry(1).opText(), "  ");
    EXPECT_EQ(history.entry(1).board, Snapshot{}.board);
}

TEST(Game, ShuffledStartIsEntryZeroWithBothArmsCentred) {
    TestDevice random;
    Game game;
    game.start(shuffledDeal(Puzzle::Numbers, random), FullHistoryRule::KeepMove);
    EXPECT_EQ(game.offsets(), (BarOffsets{1, 1}));
    EXPECT_EQ(game.history().current(), 0);
    EXPECT_EQ(game.history().last(), 0);
    // `restore` leaves row 0 and column 0 alone, so the board starts at zero; the comparison with
    // the whole game board then also requires those cells to be 0 there.
    Board entry{};
    BarOffsets offsets;
    game.history().restore(entry, offsets);
    EXPECT_EQ(entry, game.position());
    EXPECT_NE(game.position(), game.goal());
    EXPECT_EQ(game.goal(), boardFromGrid(kNumberedCross));
}

}  // namespace

}  // namespace kova
