#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/game.h"
#include "puzzle/play_log.h"
#include "puzzle/solve_review.h"
#include "support/near_goal.h"

namespace kova {

namespace {

// A NUMEROS deal a few moves from the goal, and its distances.
const std::vector<Action> kScramble = {Action::MoveRight, Action::MoveUp, Action::MoveLeft, Action::MoveDown};

struct ReviewTest : ::testing::Test {
    NearGoalDistances distances{Puzzle::Numbers, 9};
    Deal deal = dealAfter(Puzzle::Numbers, kScramble);
    Game game;

    void SetUp() override { game.start(deal, FullHistoryRule::KeepMove); }
    void play(const std::vector<Action>& actions) {
        for (Action action : actions) game.apply(action);
    }
    int distanceOf(const Deal& position) const { return *distances.distance(position.position, position.offsets); }
    int distanceNow() const { return *distances.distance(game.position(), game.offsets()); }
    // A move that takes the cross one farther from the goal.
    Action awayMove() const {
        for (Action move : {Action::MoveLeft, Action::MoveRight, Action::MoveUp, Action::MoveDown}) {
            Game moved = game;
            if (moved.apply(move).outcome != Outcome::Moved) continue;
            if (distances.distance(moved.position(), moved.offsets()) == distanceNow() + 1) return move;
        }
        return Action::None;
    }
    SolveReview filledReview() {
        SolveReview review(game.log());
        review.fill(distances, [] { return false; });
        return review;
    }
};

TEST(PlayLog, ItsTextReadsBackWithBlanksAnywhereAndRefusesWhatNoGameCouldDo) {
    const Deal ordered = orderedDeal(Puzzle::Numbers);
    const struct {
        const char* text;
        const char* written;  // nullptr: refused, with `error` in its message
        const char* error;
        int moves;
    } cases[] = {
        {"x+ y-  x-", "x+y-x-", nullptr, 3},
        {"x+(x-)y+", "x+(x-)y+", nullptr, 2},
        {" x+ ( x- y- ) y+ ", "x+(x-y-)y+", nullptr, 2},
        {"x+x+", nullptr, "lugar 2", 0},  // the horizontal arm at its end
        {"y-y-y-", nullptr, "vertical", 0},
        {"x+z+", nullptr, "\xC2\xABz+\xC2\xBB en el lugar 2", 0},
        {"x", nullptr, "\xC2\xABx\xC2\xBB", 0},
        {"x+(y-", nullptr, "par\xC3\xA9ntesis", 0},
        {"x+)", nullptr, "par\xC3\xA9ntesis", 0},
        {"((x+))", nullptr, "par\xC3\xA9ntesis", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PlayLogReading reading = readPlayLog(ordered, c.text);
        if (!c.written) {
            EXPECT_FALSE(reading.log);
            EXPECT_NE(reading.error.find(c.error), std::string::npos) << reading.error;
            continue;
        }
        ASSERT_TRUE(reading.log) << reading.error;
        EXPECT_EQ(playLogText(*reading.log), c.written);
        EXPECT_EQ(reading.log->moves(), c.moves);
        EXPECT_EQ(reading.log->from(), ordered);
    }
}

// Every change of the position is logged: moves, steps with A and S, B's step back, ESTUDIO's
// start over, and the moves before a full history restarts; replayed from the deal the log
// ends where the game stands.
TEST_F(ReviewTest, TheGameLogsEveryChangeAndItsMovesAreTheMovesMade) {
    play({Action::MoveLeft, Action::MoveUp, Action::StepBack, Action::StepBack, Action::StepForward, Action::MoveDown});
    EXPECT_EQ(playLogText(game.log()), "x-y+(y-x+x-)y-");
    EXPECT_EQ(game.stepBackTo(0).outcome, Outcome::SteppedBack);
    EXPECT_EQ(game.stepBackTo(0).outcome, Outcome::Refused);
    EXPECT_EQ(playLogText(game.log()), "x-y+(y-x+x-)y-(y+x+)");
    EXPECT_EQ(game.log().moves(), 3);
    EXPECT_EQ(lastPosition(game.log()).position, game.position());

    // 601 moves: the history restarts, the log keeps them all.
    for (int i = 0; i < 300; ++i) play({Action::MoveLeft, Action::MoveRight});
    play({Action::MoveLeft});
    EXPECT_EQ(game.history().last(), 0);
    EXPECT_EQ(game.log().moves(), 3 + 601);
    const Deal end = lastPosition(game.log());
    EXPECT_EQ(end.position, game.position());
    EXPECT_EQ(end.offsets, game.offsets());
    EXPECT_EQ(SolveReview(game.log()).moves(), 604);

    // ESTUDIO: its start over and a move dropped by a full history are steps back.
    Game study;
    study.start(orderedDeal(Puzzle::Numbers), FullHistoryRule::DropMove);
    study.apply(Action::MoveUp);
    study.apply(Action::Rewind);
    EXPECT_EQ(playLogText(study.log()), "y+(y-)");
    for (int i = 0; i < 300; ++i) {
        study.apply(Action::MoveLeft);
        study.apply(Action::MoveRight);
    }
    EXPECT_EQ(study.apply(Action::MoveUp).outcome, Outcome::HistoryRestarted);
    EXPECT_EQ(study.log().moves(), 601);
    EXPECT_EQ(lastPosition(study.log()).position, study.position());
}

// A solve with a detour: the marks fall exactly on the moves after which the cross was no
// closer than before them, the totals are the moves and the deal's distance, and the
// optimal line solves the deal in that many steps, each one closer.
TEST_F(ReviewTest, TheMarksFallOnTheMovesThatDidNotBringTheCrossCloser) {
    play({Action::MoveUp, Action::MoveDown, Action::MoveUp, Action::MoveRight, Action::MoveDown, Action::MoveLeft});
    ASSERT_TRUE(game.isSolved());
    const SolveReview review = filledReview();
    ASSERT_TRUE(review.complete());
    EXPECT_EQ(review.moves(), 6);
    EXPECT_EQ(review.optimum(), distanceOf(deal));
    EXPECT_EQ(review.optimum(), 4);
    std::vector<int> marked;
    for (int move = 1; move <= review.moves(); ++move) {
        const bool closer = distanceOf(review.positionAfter(move)) < distanceOf(review.positionAfter(move - 1));
        EXPECT_EQ(review.closer(move), closer) << "move " << move;
        EXPECT_EQ(review.distanceAfter(move), distanceOf(review.positionAfter(move)));
        if (!closer) marked.push_back(move);
    }
    EXPECT_EQ(marked, std::vector<int>{2});
    EXPECT_EQ(review.notCloser(), 1);
    EXPECT_EQ(review.moveAt(2), Action::MoveDown);
    ASSERT_EQ(review.optimalSteps(), 4);
    for (int step = 0; step <= 4; ++step)
        EXPECT_EQ(distanceOf(review.optimalPosition(step)), 4 - step) << "step " << step;
}

// Steps through the history between two moves: the next move counts from where they left
// the cross, not from where the move before it had.
TEST_F(ReviewTest, AMoveAfterStepsBackIsJudgedFromWhereTheyLeftTheCross) {
    play({Action::MoveUp});
    play({awayMove()});
    play({awayMove()});                          // 5 from the goal
    play({Action::StepBack, Action::StepBack});  // 3
    const Action away = awayMove();
    play({away});  // 4: farther than where the steps left it, nearer than the move before
    const SolveReview review = filledReview();
    ASSERT_EQ(review.moves(), 4);
    EXPECT_EQ(review.distanceAfter(3), 5);
    EXPECT_EQ(review.distanceAfter(4), 4);
    EXPECT_EQ(review.moveAt(4), away);
    EXPECT_EQ(review.closer(4), false);
    EXPECT_EQ(review.notCloser(), 3);
}

// Tables not ready: the review says so and asks again later; the distances come in order,
// at most until the time is up, and the rest at the next fill.
TEST_F(ReviewTest, DistancesNotReadyYetFillInAsTheyComeAndNeverAllAtOnceWhenTimeIsUp) {
    play({Action::MoveUp, Action::MoveRight, Action::MoveDown, Action::MoveLeft});
    distances.lateCalls = 2;
    SolveReview review(game.log());
    const auto never = [] { return false; };
    EXPECT_FALSE(review.fill(distances, never));
    EXPECT_EQ(review.waiting().status, Hint::Status::Calculating);
    EXPECT_EQ(review.waiting().note, "tabla NUMEROS");
    EXPECT_FALSE(review.optimum());
    EXPECT_FALSE(review.fill(distances, never));
    int fills = 0;
    while (!review.complete() && fills < 20) {
        EXPECT_TRUE(review.fill(distances, [] { return true; }));
        ++fills;
    }
    EXPECT_TRUE(review.complete());
    EXPECT_EQ(fills, 5 + 4);  // the start and four moves, then four optimal steps, one a fill
    EXPECT_EQ(review.waiting().status, Hint::Status::Ready);

    NearGoalDistances none(Puzzle::Numbers, 1);  // the deal lies farther off: no distances
    SolveReview unknown(game.log());
    unknown.fill(none, never);
    EXPECT_EQ(unknown.waiting().status, Hint::Status::Failed);
    EXPECT_FALSE(unknown.complete());
    EXPECT_FALSE(unknown.closer(1));
}

// B: the latest entry still on an optimal line from the deal, none when the entry on
// screen is one or when the history restarted; not ready while the tables are not.
TEST_F(ReviewTest, TheLastGoodEntryIsTheLatestOnAnOptimalLineFromTheDeal) {
    EXPECT_FALSE(lastGoodEntry(game, distances).entry) << "at the deal: nothing to go back to";
    play({distances.hintFor(Puzzle::Numbers, deal.position, deal.offsets).move});
    EXPECT_FALSE(lastGoodEntry(game, distances).entry) << "on the line: nothing to go back to";
    play({awayMove()});
    play({awayMove()});
    GoodEntry good = lastGoodEntry(game, distances);
    EXPECT_EQ(good.waiting.status, Hint::Status::Ready);
    EXPECT_EQ(good.entry, 1);
    play({Action::StepBack});  // still off the line
    EXPECT_EQ(lastGoodEntry(game, distances).entry, 1);
    EXPECT_EQ(game.stepBackTo(1).outcome, Outcome::SteppedBack);
    EXPECT_EQ(game.history().current(), 1);
    EXPECT_FALSE(lastGoodEntry(game, distances).entry);

    play({awayMove()});
    distances.calls = 0;
    distances.lateCalls = 1;
    good = lastGoodEntry(game, distances);
    EXPECT_EQ(good.waiting.status, Hint::Status::Calculating);
    EXPECT_FALSE(good.entry);

    distances.lateCalls = 0;
    for (int i = 0; i < 300; ++i) play({Action::MoveLeft, Action::MoveRight});
    ASSERT_EQ(game.history().current(), 0);
    EXPECT_FALSE(lastGoodEntry(game, distances).entry) << "the history restarted";
}

}  // namespace

}  // namespace kova
