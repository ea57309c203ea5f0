#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "console/text_screen.h"
#include "puzzle/deal_code.h"
#include "puzzle/solve_review.h"
#include "saved/record_file.h"
#include "saved/score_book.h"
#include "screens/screen_description.h"
#include "support/near_goal.h"
#include "support/score_doubles.h"
#include "support/test_device.h"

namespace kova {

namespace {

// A NUMEROS deal four moves from the goal: Up, Right, Down and Left solve it.
const std::vector<Action> kScramble = {Action::MoveRight, Action::MoveUp, Action::MoveLeft, Action::MoveDown};
const std::vector<PcKey> kSolve = {kKeyUp, kKeyRight, kKeyDown, kKeyLeft};
// The same with a detour: the second move, Down, undoes the first.
const std::vector<PcKey> kSolveWithDetour = {kKeyUp, kKeyDown, kKeyUp, kKeyRight, kKeyDown, kKeyLeft};

// What the screen showed, each time it changed, row by row.
struct ShownDevice final : TestDevice {
    std::vector<std::vector<std::string>> shown;
    void present(const TextScreen& screen) override {
        TestDevice::present(screen);
        std::vector<std::string> rows;
        for (int row = 1; row <= 25; ++row) rows.push_back(screen.text(row, 1, screen.width()));
        if (shown.empty() || shown.back() != rows) shown.push_back(std::move(rows));
    }
};

std::string trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

// A game of the deal with the score on, its distances near the goal; each run plays a new
// game with the keys typed, until they run out (or the game ends).
struct ReviewScreenTest : ::testing::Test {
    ShownDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};
    MemoryHistoryStore history;
    HistoryKeeper keeper{history};
    NearGoalDistances distances{Puzzle::Numbers, 9};
    Deal deal = dealAfter(Puzzle::Numbers, kScramble);

    ReviewScreenTest() {
        program.options.score = true;
        program.hints = &distances;
        program.history = &keeper;
        program.gameMode = GameMode::Numeros;
    }
    void type(const std::vector<PcKey>& keys, double pace = 0.5) {
        double at = device.now();
        for (const PcKey& key : keys) device.pushKeyAt(at += pace, key);
    }
    // True when the game ended before the keys ran out.
    bool run(const std::vector<PcKey>& keys, double pace = 0.5) {
        device.resetBeeps();
        type(keys, pace);
        try {
            playOrderingGame(program, Puzzle::Numbers, Dealing{deal});
            return true;
        } catch (const TestDevice::KeysExhausted&) {
            return false;
        }
    }
    // The solve with its detour, R, then `keys` in the review.
    void review(std::vector<PcKey> keys) {
        std::vector<PcKey> all = kSolveWithDetour;
        all.push_back(PcKey('r'));
        all.insert(all.end(), keys.begin(), keys.end());
        EXPECT_FALSE(run(all));
        ASSERT_TRUE(shownReview());
    }
    std::string panel(int row) const { return trimmed(screen.text(row, 60, 21)); }
    std::string totals() const { return trimmed(screen.text(24, 1, 80)); }
    const ReviewShown* shownReview() const { return program.shown.get<ReviewShown>(); }
};

// Three columns a move from column 7, for a short game; the marks and the cursor's arrow
// stand in the middle one.
int middleColumn(int move) { return 8 + 3 * move; }

// With the score, the banner offers R on row 10, a hot key as the panel's; R opens the
// review: the totals, the start's distance, the mark under the move that did not bring the
// cross closer and the cursor's arrow under the start; Esc or Enter leaves it, and the game.
TEST_F(ReviewScreenTest, RFromTheBannerOpensTheReviewOfTheSolve) {
    EXPECT_FALSE(run({kKeyUp, kKeyDown, kKeyUp, kKeyRight, kKeyDown, kKeyLeft, PcKey('x')}, 1.0));
    ASSERT_TRUE(program.shown.get<GameShown>());
    EXPECT_EQ(panel(10), "Repaso");
    EXPECT_EQ(screen.cell(10, 60).foreground, 0);
    EXPECT_EQ(screen.cell(10, 61).foreground, 7);
    EXPECT_EQ(screen.text(18, 57, 15), "R E S U E L T O");
    EXPECT_EQ(panel(17), "Buen camino");

    EXPECT_FALSE(run({kKeyUp, kKeyDown, kKeyUp, kKeyRight, kKeyDown, kKeyLeft, PcKey('r')}, 1.0));
    const ReviewShown* shown = shownReview();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->moves, 6);
    EXPECT_EQ(shown->optimum, 4);
    EXPECT_EQ(shown->notCloser, 1);
    EXPECT_EQ(totals(), " movimientos 6   m\xA1nimo 4 (+2)   no acercan 1   tiempo 0:06");
    EXPECT_EQ(panel(3), "repaso");
    EXPECT_EQ(panel(4), "NUMEROS " + dealCode(deal).value());
    EXPECT_EQ(panel(14), "antes de mover");
    EXPECT_EQ(panel(15), "faltan 4");
    for (int move = 0; move <= 6; ++move) {
        const Cell& below = screen.cell(19, middleColumn(move));
        SCOPED_TRACE("move " + std::to_string(move));
        EXPECT_EQ(below.character, move == 2 ? 0x1E : move == 0 ? 0x18 : ' ');
        if (move == 2) {
            EXPECT_EQ(below.foreground, 4);
        }
    }
    // The start's bar fills the chart (its distance is the top), lit for the cursor; the
    // goal's is empty; the marked move's part above the optimal line is red.
    EXPECT_EQ(screen.cell(3, middleColumn(0)).character, 0xDB);
    EXPECT_EQ(screen.cell(3, middleColumn(0)).foreground, 10);
    EXPECT_EQ(screen.cell(18, middleColumn(6)).background, 3);
    EXPECT_EQ(screen.cell(3, middleColumn(2)).background, 4);
    EXPECT_EQ(screen.cell(18, middleColumn(2)).background, 2);

    for (const PcKey& leave : {kKeyEsc, kKeyEnter}) {
        EXPECT_TRUE(run({kKeyUp, kKeyRight, kKeyDown, kKeyLeft, PcKey('R'), leave}));
        EXPECT_TRUE(shownReview());
    }
}

// The banner's R and C side by side (rows 10 and 11): C shares the result on row 25 and R
// then still opens the review. A game reviewed before its optimum came goes to the history
// after the review, with the optimum the review waited for, and without drawing the game's
// result over the review.
TEST_F(ReviewScreenTest, TheBannersRAndCBothWorkAndTheReviewedGameGoesToTheHistory) {
    std::vector<PcKey> keys = kSolveWithDetour;
    keys.insert(keys.end(), {PcKey('c'), PcKey('r'), kKeyEsc});
    ASSERT_TRUE(run(keys));
    ASSERT_EQ(device.copied.size(), 1u);
    EXPECT_TRUE(device.copied[0].ends_with(": 6 movimientos, m\u00ednimo 4 (+2), 0:03")) << device.copied[0];
    const auto shared =
        std::find_if(device.shown.begin(), device.shown.end(), [](const std::vector<std::string>& rows) {
            return trimmed(rows[9].substr(59)) == "Repaso" && trimmed(rows[10].substr(59)) == "Compartir" &&
                   rows[24].starts_with("Kova ");
        });
    EXPECT_NE(shared, device.shown.end()) << "R, C and the shared line on the banner";
    EXPECT_TRUE(shownReview());
    ASSERT_EQ(history.games().size(), 1u);
    EXPECT_EQ(history.games()[0].optimum, 4);

    device.shown.clear();
    const double readyAt = device.now() + 10;
    distances.notReady = [&] { return device.now() < readyAt; };
    keys = kSolveWithDetour;
    keys.insert(keys.end(), {PcKey('C'), PcKey('R')});
    type(keys, 0.1);
    device.pushKeyAt(readyAt + 1, kKeyEnter);
    ASSERT_TRUE(run({}));
    EXPECT_EQ(device.copied.size(), 1u) << "nothing to share before the game is in the history";
    ASSERT_EQ(history.games().size(), 2u);
    EXPECT_EQ(history.games()[1].optimum, 4);
    EXPECT_EQ(history.games()[1].moves, 6);
    EXPECT_TRUE(history.games()[1].solved);
    for (const std::vector<std::string>& rows : device.shown)
        if (trimmed(rows[2].substr(59)) == "repaso") {
            EXPECT_NE(trimmed(rows[10].substr(59)), "Compartir");
        }
    EXPECT_EQ(panel(3), "repaso");
}

// A and S (and Left and Right) move the cursor a move, beeping at either end; Up and Down go
// to the marks, beeping when there is none that way.
TEST_F(ReviewScreenTest, TheCursorWalksTheMovesAndTheMarks) {
    review({kKeyRight, PcKey('s')});
    EXPECT_EQ(shownReview()->cursor, 2);
    EXPECT_EQ(panel(14), "movimiento 2/6");
    EXPECT_EQ(panel(15), "faltan 4");
    EXPECT_EQ(panel(16), "\x19 no acerca");
    EXPECT_EQ(screen.cell(19, middleColumn(2)).background, 7);
    EXPECT_EQ(device.beeps(), 0);

    review({kKeyUp, kKeyDown, kKeyLeft, PcKey('a'), kKeyLeft});
    EXPECT_EQ(shownReview()->cursor, 0);
    EXPECT_EQ(device.beeps(), 2) << "no mark before the start, nothing before it";

    review({kKeyDown, kKeyDown, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight});
    EXPECT_EQ(shownReview()->cursor, 6);
    EXPECT_EQ(device.beeps(), 2) << "no mark after the only one, nothing after the last move";
    EXPECT_EQ(panel(14), "movimiento 6/6");
    EXPECT_EQ(panel(15), "faltan 0");
    EXPECT_EQ(panel(16), "\x1B acerca");
}

// O plays an optimal line from the start, a step at each press, which A and S walk too; after
// its last step, the game's moves again where the cursor was.
TEST_F(ReviewScreenTest, OPlaysAnOptimalLineStepByStep) {
    review({kKeyRight, kKeyRight, PcKey('o')});
    EXPECT_TRUE(shownReview()->optimalLine);
    EXPECT_EQ(shownReview()->cursor, 0);
    EXPECT_EQ(panel(14), "\xA2ptimo, 0 de 4");
    EXPECT_EQ(panel(15), "faltan 4");

    review({kKeyRight, kKeyRight, PcKey('o'), PcKey('o'), PcKey('o'), kKeyRight});
    EXPECT_EQ(shownReview()->cursor, 3);
    EXPECT_EQ(panel(14), "\xA2ptimo, 3 de 4");
    EXPECT_EQ(panel(15), "faltan 1");
    EXPECT_EQ(panel(16).substr(1), " acerca");
    EXPECT_EQ(device.beeps(), 0);

    review({kKeyRight, kKeyRight, PcKey('o'), PcKey('o'), PcKey('o'), PcKey('o'), PcKey('o'), PcKey('O'), kKeyUp});
    EXPECT_FALSE(shownReview()->optimalLine);
    EXPECT_EQ(shownReview()->cursor, 2) << "back where it was on the game's moves";
    EXPECT_EQ(device.beeps(), 1) << "Up: no mark before the cursor's";

    // At the optimal line's end the small cross shows the ordered cross: every label black.
    review({PcKey('o'), PcKey('o'), PcKey('o'), PcKey('o'), PcKey('o')});
    for (int row = 6; row <= 11; ++row)
        for (int col = 61; col <= 78; col += 3)
            if (trimmed(screen.text(row, col, 2)) != "") {
                EXPECT_EQ(screen.cell(row, col + 1).foreground, 0) << row << ", " << col;
            }
}

// A click on the chart's column of a move puts the cursor there; a click on a key acts as it.
TEST_F(ReviewScreenTest, AClickOnTheChartOrAKeyActsAsTheCursorKeys) {
    std::vector<PcKey> keys = kSolveWithDetour;
    keys.push_back(PcKey('r'));
    type(keys);
    const double clicked = device.now() + 10;
    const auto click = [&](double time, int row, int column) {
        device.pushInputAt(time, pointerEvent(PointerAction::Press, row, column));
        device.pushInputAt(time, pointerEvent(PointerAction::Release, row, column));
    };
    click(clicked, 10, middleColumn(4));
    click(clicked + 1, 18, 60);  // "A" of "Anterior"
    EXPECT_FALSE(run({}));
    EXPECT_EQ(shownReview()->cursor, 3);
    type(keys);
    click(device.now() + 10, 22, 61);  // ESC
    EXPECT_TRUE(run({}));
}

// Tables still being got ready: the panel says so, as the hint rows do, the keys work
// meanwhile, and the chart and the totals fill in once they come.
TEST_F(ReviewScreenTest, TheReviewFillsInAsTheDistancesComeAndNeverHoldsTheKeys) {
    const double readyAt = device.now() + 10;
    distances.notReady = [&] { return device.now() < readyAt; };
    std::vector<PcKey> keys = kSolveWithDetour;
    keys.insert(keys.end(), {PcKey('r'), kKeyRight});
    type(keys, 0.1);
    device.pushKeyAt(readyAt + 1, kKeyRight);
    EXPECT_FALSE(run({}));
    const auto waiting = std::find_if(
        device.shown.begin(), device.shown.end(),
        [](const std::vector<std::string>& rows) { return trimmed(rows[13].substr(59)) == "movimiento 1/6"; });
    ASSERT_NE(waiting, device.shown.end());
    EXPECT_EQ(trimmed((*waiting)[14].substr(59)), "calculando...");
    EXPECT_EQ(trimmed((*waiting)[15].substr(59)), "tabla NUMEROS");
    EXPECT_EQ(trimmed((*waiting)[23]), " movimientos 6   m\xA1nimo: calculando...   tiempo 0:00");
    EXPECT_EQ(shownReview()->cursor, 2);
    EXPECT_EQ(shownReview()->notCloser, 1);
    EXPECT_EQ(panel(15), "faltan 4");
    EXPECT_EQ(totals(), " movimientos 6   m\xA1nimo 4 (+2)   no acercan 1   tiempo 0:00");
}

// Every move counts in the review, also the hundreds before the history restarted.
TEST_F(ReviewScreenTest, EveryMoveCountsAlsoPastAFullHistory) {
    std::vector<PcKey> keys;
    for (int i = 0; i < 305; ++i) keys.insert(keys.end(), {kKeyLeft, kKeyRight});
    keys.insert(keys.end(), kSolve.begin(), kSolve.end());
    keys.insert(keys.end(), {PcKey('r'), kKeyDown});
    EXPECT_FALSE(run(keys, 0.01));
    ASSERT_TRUE(shownReview());
    EXPECT_EQ(shownReview()->moves, 614);
    EXPECT_EQ(program.game.history().current(), 614 - 601) << "the history restarted at the 601st move";
    int notCloser = 0;
    const SolveReview replayed(program.game.log());
    for (int move = 1; move <= 614; ++move) {
        const Deal before = replayed.positionAfter(move - 1), after = replayed.positionAfter(move);
        if (*distances.distance(after.position, after.offsets) >= *distances.distance(before.position, before.offsets))
            ++notCloser;
    }
    EXPECT_EQ(shownReview()->notCloser, notCloser);
    EXPECT_EQ(totals().substr(0, 34), " movimientos 614   m\xA1nimo 4 (+610)");
    EXPECT_GT(shownReview()->cursor, 0) << "Down went to the first mark";
}

// Without the score the banner is as ever: no R, and R is swallowed like any other key.
TEST_F(ReviewScreenTest, WithoutTheScoreTheBannerIsAsEver) {
    program.options.score = false;
    std::vector<PcKey> keys = kSolve;
    keys.insert(keys.end(), {PcKey('r'), PcKey('b')});
    EXPECT_FALSE(run(keys));
    ASSERT_TRUE(program.shown.get<GameShown>());
    EXPECT_EQ(panel(10), "");
    EXPECT_EQ(panel(17), "");
    EXPECT_EQ(device.beeps(), 0);
}

// B, with the score (or hints): back through the history to the last position on an
// optimal line from the deal, as A steps (no move); a beep when the board shows one.
TEST_F(ReviewScreenTest, BStepsBackToTheLastGoodPositionAndBeepsWhenThereIsNone) {
    EXPECT_TRUE(run({kKeyUp, kKeyDown, kKeyDown, PcKey('b'), kKeyEsc}));
    EXPECT_EQ(program.game.history().current(), 1);
    EXPECT_EQ(program.game.history().last(), 3);
    EXPECT_EQ(device.beeps(), 0);

    EXPECT_TRUE(run({kKeyUp, PcKey('B'), kKeyEsc}));
    EXPECT_EQ(device.beeps(), 1);
    EXPECT_EQ(program.game.history().current(), 1);

    program.options.score = false;  // neither score nor hints: B is no key
    EXPECT_TRUE(run({kKeyUp, kKeyDown, PcKey('b'), kKeyEsc}));
    EXPECT_EQ(program.game.history().current(), 2);
    EXPECT_EQ(panel(17), "");
    EXPECT_EQ(device.beeps(), 0);

    program.options.hints = true;  // hints alone bring it
    EXPECT_TRUE(run({kKeyUp, kKeyDown, PcKey('b'), kKeyEsc}));
    EXPECT_EQ(program.game.history().current(), 1);
    EXPECT_EQ(panel(17), "Buen camino");
}

// The screen reader's description of the review: its puzzle, the totals, the position shown
// and the cursor's move with its distance and whether it brought the cross closer.
TEST_F(ReviewScreenTest, TheDescriptionReadsTheTotalsAndTheCursorsMove) {
    review({kKeyRight, kKeyRight});
    const ScreenDescription description = describeScreen(program.shown, program.game);
    const std::vector<std::string> lines = description.texts();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Repaso de NUMEROS");
    EXPECT_EQ(lines[1], "movimientos 6, m\u00ednimo 4 (+2), no acercan 1, tiempo 0:03");
    EXPECT_EQ(lines[2].substr(0, 25), "Brazo horizontal, fila 3:");
    EXPECT_EQ(lines[6], "Movimiento 2 de 6: abajo, faltan 4, no acerca");
    EXPECT_EQ(description.board, shownReview()->position);
    review({kKeyRight, kKeyRight, kKeyRight});
    const std::vector<std::string> change = describeChange(description, describeScreen(program.shown, program.game));
    ASSERT_FALSE(change.empty());
    EXPECT_EQ(change.front(), "Movimiento 3 de 6: arriba, faltan 3, acerca");
}

// kova --repaso: the same review as the banner's, without the time, then the menu; the
// game is the one reviewed, solved by its last move (for the page to share it again).
TEST_F(ReviewScreenTest, TheReviewOfTheCommandLineIsTheBannersWithoutTheTime) {
    review({});
    const std::vector<std::string> fromBanner = device.shown.back();

    ShownDevice other;
    TextScreen otherScreen{other};
    ProgramState named{otherScreen, other, records};
    named.hints = &distances;
    const CommandLine line = parseCommandLine({"--no-title", "--repaso", dealCode(deal).value(), "y+y-y+x+y-x-"});
    ASSERT_EQ(line.action, CommandAction::Run) << line.error;
    named.options = line.options;
    other.pushKeyAt(other.now() + 1, kKeyEnter);
    other.pushKeyAt(other.now() + 2, kKeyEsc);
    EXPECT_EQ(runKova(named), 0);
    const auto reviewed =
        std::find_if(other.shown.begin(), other.shown.end(),
                     [](const std::vector<std::string>& rows) { return rows[2].find("repaso") != std::string::npos; });
    ASSERT_NE(reviewed, other.shown.end());
    for (std::size_t row = 0; row < 23; ++row) EXPECT_EQ((*reviewed)[row], fromBanner[row]) << "row " << row + 1;
    EXPECT_EQ(trimmed((*reviewed)[23]), " movimientos 6   m\xA1nimo 4 (+2)   no acercan 1");
    EXPECT_TRUE(named.game.solvedByMove());
    EXPECT_EQ(playLogText(named.game.log()), "y+y-y+x+y-x-");
}

}  // namespace

}  // namespace kova
