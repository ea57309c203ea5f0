#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_device.h"
#include "console/text_screen.h"
#include "puzzle/game_state.h"
#include "puzzle/layouts.h"

namespace kova {

namespace {

// A study-like game: the ordered cross recorded as entry 0.
struct HistoryTest : ::testing::Test {
    TestDevice device;
    TextScreen screen{device};
    GameState game;

    void SetUp() override {
        game.gameMode = kModeEstudio;
        clear(game.history);
        game.offsets = {1, 1};
        loadLayouts(game, kModeEstudio);
        record(game, "");
    }

    // An accepted move as the modes make it; false when the history restarted instead.
    bool move(std::string_view op) {
        if (advanceForMove(screen, game.history)) return false;
        applyMove(game.position, game.offsets, op);
        record(game, op);
        return true;
    }

    struct Live {
        Board position;
        BarOffsets offsets;
        bool operator==(const Live&) const = default;
    };
    Live live() const { return {game.position, game.offsets}; }

    void expectIndices(int current, int last) {
        EXPECT_EQ(game.history.current, current);
        EXPECT_EQ(game.history.last, last);
    }
};

TEST_F(HistoryTest, RefusedStepsBeepOnceAndChangeNothing) {
    const Live start = live();
    EXPECT_FALSE(stepBack(screen, game));
    EXPECT_EQ(device.beeps(), 1);
    EXPECT_FALSE(stepForward(screen, game));
    EXPECT_EQ(device.beeps(), 2);
    EXPECT_EQ(live(), start);
    expectIndices(0, 0);
}

TEST_F(HistoryTest, StepsWalkBackAndForthThroughExactPositions) {
    // Both arms moved, one of them back and forth, so the offsets differ between entries.
    std::vector<Live> seen = {live()};
    for (std::string_view op : {"x-", "y-", "x+"}) {
        ASSERT_TRUE(move(op));
        seen.push_back(live());
    }
    expectIndices(3, 3);
    EXPECT_EQ(game.history.entries[2].opText(), "y-");

    for (int index = 2; index >= 0; --index) {
        EXPECT_TRUE(stepBack(screen, game));
        EXPECT_EQ(live(), seen[static_cast<std::size_t>(index)]) << index;
        expectIndices(index, 3);
    }
    EXPECT_EQ(live().offsets, (BarOffsets{1, 1}));
    EXPECT_FALSE(stepBack(screen, game));
    EXPECT_EQ(device.beeps(), 1);

    for (int index = 1; index <= 3; ++index) {
        EXPECT_TRUE(stepForward(screen, game));
        EXPECT_EQ(live(), seen[static_cast<std::size_t>(index)]) << index;
    }
    EXPECT_FALSE(stepForward(screen, game));
    EXPECT_EQ(device.beeps(), 2);
    EXPECT_EQ(live(), seen[3]);
}

TEST_F(HistoryTest, MoveAfterStepsBackTruncatesTheLine) {
    for (std::string_view op : {"x-", "y-", "x+"}) move(op);
    const Live afterFirst = [&] {
        stepBack(screen, game);
        stepBack(screen, game);
        return live();
    }();
    ASSERT_TRUE(move("y+"));
    expectIndices(2, 2);
    EXPECT_EQ(game.history.entries[2].opText(), "y+");
    EXPECT_FALSE(stepForward(screen, game));
    EXPECT_EQ(device.beeps(), 1);
    EXPECT_TRUE(stepBack(screen, game));
    EXPECT_EQ(live(), afterFirst);
    EXPECT_TRUE(stepBack(screen, game));
    EXPECT_EQ(live().offsets, (BarOffsets{1, 1}));
    EXPECT_TRUE(isSolved(game.position, game.goal));
}

TEST_F(HistoryTest, SixHundredEntriesThenTheNextMoveRestartsWithThreeBeeps) {
    const auto* storage = game.history.entries.data();
    const std::string_view ops[] = {"x-", "x+"};
    for (int i = 0; i < kHistoryCapacity; ++i) ASSERT_TRUE(move(ops[i % 2]));
    expectIndices(kHistoryCapacity, kHistoryCapacity);
    EXPECT_EQ(device.beeps(), 0);

    for (int i = 0; i < kHistoryCapacity; ++i) ASSERT_TRUE(stepBack(screen, game));
    EXPECT_TRUE(isSolved(game.position, game.goal));
    for (int i = 0; i < kHistoryCapacity; ++i) ASSERT_TRUE(stepForward(screen, game));
    EXPECT_EQ(device.beeps(), 0);

    EXPECT_TRUE(advanceForMove(screen, game.history));
    EXPECT_EQ(device.beeps(), 3);
    expectIndices(0, 0);
    EXPECT_FALSE(stepBack(screen, game));
    EXPECT_FALSE(stepForward(screen, game));
    EXPECT_EQ(device.beeps(), 5);
    EXPECT_EQ(game.history.entries.data(), storage);
    EXPECT_EQ(game.history.entries.size(), static_cast<std::size_t>(kHistoryCapacity + 1));
}

TEST_F(HistoryTest, RewindShowsTheStartAndDropsTheLine) {
    const Live start = live();
    for (std::string_view op : {"y+", "x+"}) move(op);
    stepBack(screen, game);
    rewind(game);
    EXPECT_EQ(live(), start);
    expectIndices(0, 0);
    EXPECT_FALSE(stepBack(screen, game));
    EXPECT_FALSE(stepForward(screen, game));
    EXPECT_EQ(device.beeps(), 2);
    rewind(game);  // never refused
    EXPECT_EQ(device.beeps(), 2);
    ASSERT_TRUE(move("y-"));
    expectIndices(1, 1);
    EXPECT_EQ(game.history.entries[1].opText(), "y-");
}

TEST_F(HistoryTest, RestoreCopiesOnlyRowsAndColumnsOneToSix) {
    move("x-");
    game.position[0][3] = 77;
    game.position[4][0] = 78;
    game.position[1][1] = 5;  // a stray value outside the cross is put back to 0
    stepBack(screen, game);
    EXPECT_EQ(game.position[0][3], 77);
    EXPECT_EQ(game.position[4][0], 78);
    EXPECT_EQ(game.position[1][1], 0);
}

TEST_F(HistoryTest, ClearDiscardsEntriesAndKeepsItsStorage) {
    for (std::string_view op : {"y+", "x+"}) move(op);
    const auto* storage = game.history.entries.data();
    clear(game.history);
    expectIndices(0, 0);
    EXPECT_EQ(game.history.entries.data(), storage);
    EXPECT_EQ(game.history.entries.size(), static_cast<std::size_t>(kHistoryCapacity + 1));
    EXPECT_EQ(game.history.entries[1].opText(), "  ");
    EXPECT_EQ(game.history.entries[1].board, Snapshot{}.board);
}

}  // namespace

}  // namespace kova
