#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/screen_text.h"
#include "console/text_screen.h"
#include "saved/record_file.h"
#include "saved/game_statistics.h"
#include "saved/score_book.h"
#include "puzzle/deal_code.h"
#include "support/deals.h"
#include "support/program_modes.h"
#include "support/score_doubles.h"
#include "support/test_device.h"

namespace kova {

namespace {

// The waits the program makes, and the time row at each showing of the screen.
struct WatchedDevice final : TestDevice {
    std::vector<Instant> deadlines;
    std::vector<std::string> timeRows;
    InputEvent waitForInput(Instant deadline) override {
        deadlines.push_back(deadline);
        if (deadlines.size() > 100000) throw KeysExhausted();  // a wait loop that never ends
        return TestDevice::waitForInput(deadline);
    }
    void present(const TextScreen& screen) override {
        TestDevice::present(screen);
        const std::string row = screen.text(3, 60, 21);
        if (timeRows.empty() || timeRows.back() != row) timeRows.push_back(row);
    }
};

const PcKey kUnscramble[] = {kKeyUp, kKeyRight, kKeyDown, kKeyLeft, kKeyUp, kKeyLeft, kKeyDown, kKeyRight};

std::string trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

struct ScoreTest : ::testing::Test, ScoredProgram<WatchedDevice> {
    // Two moves that cancel out, then the scramble undone: ten moves that solve the cross.
    void solveInTenMoves(double pace) {
        type(pace, kKeyLeft);
        type(pace, kKeyRight);
        for (const PcKey& key : kUnscramble) type(pace, key);
    }
    std::string row(int r) const { return trimmed(screen.text(r, 60, 21)); }
};

TEST_F(ScoreTest, TheTimeIsShownInWholeSecondsAndTheWaitsWakeOnlyAtEachNewSecond) {
    type(61.5, PcKey('x'));  // an ignored key between two seconds
    type(10.0, kKeyEsc);
    const Instant dealt = device.instant();
    playOrderingGame(program, Puzzle::Numbers);

    EXPECT_EQ(trimmed(device.timeRows.front()), "tiempo 0:00");
    EXPECT_EQ(row(4), "partida " + dealCode(program.game.deal()).value());
    ASSERT_EQ(device.timeRows.size(), 72u);  // 0:00 to 1:11, each once
    EXPECT_EQ(trimmed(device.timeRows[61]), "tiempo 1:01");
    EXPECT_EQ(trimmed(device.timeRows.back()), "tiempo 1:11");
    // Every wait ends at a whole second after the deal: 71 and a half seconds, 72 waits and
    // one more after the ignored key.
    EXPECT_EQ(device.deadlines.size(), 73u);
    for (const Instant deadline : device.deadlines) {
        const auto sinceDeal = deadline - dealt;
        EXPECT_EQ(sinceDeal % std::chrono::seconds(1), std::chrono::nanoseconds(0));
    }
}

TEST_F(ScoreTest, TimeStoppedIsNoTimePlayed) {
    // Ctrl+Z at 0:02, continued 12 s later: the clock goes on from 0:02, each second shown
    // once, and the solve 20 s after the deal counts the 8 s played.
    type(1.0, kKeyLeft);
    device.stopAt(at + 2.4, 12.0);
    type(15.0, kKeyRight);
    for (const PcKey& key : kUnscramble) type(0.5, key);
    type(1.0, kKeyEnter);
    playOrderingGame(program, Puzzle::Numbers);

    std::vector<std::string> shown;
    for (const std::string& timeRow : device.timeRows) shown.push_back(trimmed(timeRow));
    EXPECT_EQ(shown, (std::vector<std::string>{"tiempo 0:00", "tiempo 0:01", "tiempo 0:02", "tiempo 0:03",
                                               "tiempo 0:04", "tiempo 0:05", "tiempo 0:06", "tiempo 0:07",
                                               "tiempo 0:08"}));
    ASSERT_EQ(history.games().size(), 1u);
    EXPECT_EQ(history.games()[0].milliseconds, 8000);
}

TEST_F(ScoreTest, WithoutTheScoreTheWaitsHaveNoDeadlineAndItsRowsStayBlank) {
    program.options.score = false;
    type(61.5, PcKey('x'));
    type(1.0, kKeyLeft);
    type(1.0, kKeyEsc);
    playOrderingGame(program, Puzzle::Numbers);
    for (const Instant deadline : device.deadlines) EXPECT_EQ(deadline, kNoDeadline);
    for (int r : {2, 3, 4, 22, 23, 24}) EXPECT_EQ(row(r), "") << "row " << r;
    EXPECT_EQ(trimmed(screen.text(25, 1, 80)), "");
    EXPECT_FALSE(history.text) << "no history without the score";
}

TEST_F(ScoreTest, EveryAppliedMoveCountsAlsoAcrossAHistoryRestartAndStepsAndRefusalsDoNot) {
    for (int i = 0; i < 300; ++i) {
        type(0.01, kKeyLeft);
        type(0.01, kKeyRight);
    }
    type(0.01, 'a');       // steps back, not a move
    type(0.01, 's');
    type(0.01, kKeyLeft);  // the 601st move: the history restarts
    type(0.01, kKeyLeft);  // refused at the end of travel
    type(0.01, 'a');       // refused at entry 0
    type(0.01, kKeyRight);
    type(0.01, kKeyEsc);
    playOrderingGame(program, Puzzle::Numbers);
    EXPECT_EQ(program.game.history().current(), 1);
    EXPECT_EQ(program.score.moves(), 602);
    EXPECT_EQ(row(2), "movimientos 602");
    EXPECT_EQ(device.beeps(), 5);  // three for the restart, two refusals
}

TEST_F(ScoreTest, ASolvedGameShowsTheOptimumAndTheBestResultsBesideTheUnchangedBanner) {
    solveInTenMoves(1.25);
    type(5.0, 'x');  // swallowed by the banner; the clock has stopped
    type(1.0, kKeyEnter);
    playOrderingGame(program, Puzzle::Numbers);

    EXPECT_EQ(screen.text(18, 57, 15), "R E S U E L T O");
    EXPECT_EQ(screen.text(20, 57, 10), "     Pulsa");
    EXPECT_EQ(screen.text(21, 57, 14), "  R E T U R N ");
    EXPECT_EQ(row(2), "movimientos 10");
    EXPECT_EQ(row(3), "tiempo 0:12");
    EXPECT_EQ(row(22), "m\xA1nimo 8 (+2)");
    EXPECT_EQ(row(23), "mejor +2, 0:12");
    EXPECT_EQ(row(24), "resueltas 1");
    EXPECT_EQ(history.text, std::string(kHistoryHeader) + "\r\n2027-01-04T16:25:05Z,NUMEROS," +
                                dealCode(program.game.deal()).value() + ",azar,8,10,12500,0,si\r\n");
    EXPECT_EQ(optimum.calls, 1) << "asked once, in the first second";
    EXPECT_FALSE(store.text) << "1.3.0's results are never written";
}

// A deal that was solved as it was dealt (the code of the ordered cross) is no game won:
// moving away and back shows the banner as ever, but the game counts nowhere, no optimum is
// asked for, and the result says why.
TEST_F(ScoreTest, ADealSolvedAsDealtCountsNowhere) {
    store.text = "kova-marcador 1\nNUMEROS 3 2 40\n";
    type(1.0, kKeyRight);
    type(1.5, kKeyLeft);
    type(1.0, kKeyEnter);
    playOrderingGame(program, Puzzle::Numbers, Dealing{orderedDeal(Puzzle::Numbers)});
    EXPECT_EQ(screen.text(18, 57, 15), "R E S U E L T O");
    EXPECT_EQ(row(3), "tiempo 0:02");
    EXPECT_EQ(row(22), "m\xA1nimo 0 (+2)");
    EXPECT_EQ(row(23), "ya estaba resuelta");
    EXPECT_EQ(row(24), "no cuenta");
    EXPECT_EQ(store.text, "kova-marcador 1\nNUMEROS 3 2 40\n");
    EXPECT_EQ(optimum.calls, 0);
    // In the history as a game of no optimum, which no figure counts; nothing to share.
    ASSERT_EQ(history.games().size(), 1u);
    EXPECT_EQ(history.games()[0].optimum, 0);
    EXPECT_EQ(figuresOf(history.games(), Puzzle::Numbers, {DealOrigin::Code, 0}, std::nullopt, {}), RankingFigures{});
    EXPECT_EQ(row(11), "");
}

TEST_F(ScoreTest, AnOptimumThatComesLateIsFilledInWhileTheBannerWaits) {
    optimum.lateCalls = 3;  // at the deal, at the solve, and one second later
    solveInTenMoves(0.1);
    type(5.5, kKeyEnter);
    playOrderingGame(program, Puzzle::Numbers);
    EXPECT_EQ(row(22), "m\xA1nimo 8 (+2)");
    EXPECT_EQ(optimum.calls, 4) << "asked each second until it came, then no more";
    ASSERT_EQ(history.games().size(), 1u);
    EXPECT_EQ(history.games()[0].optimum, 8) << "the line waited for it";
    EXPECT_EQ(history.games()[0].ended, wall);
}

TEST_F(ScoreTest, TheResultSaysWhileTheOptimumIsComingAndWhenItCannotBeHad) {
    struct Case {
        const char* name;
        int lateCalls;
        bool fails;
        const char* optimumRow;
        const char* bestRow;
    };
    const Case cases[] = {
        {"still coming at Enter", 100, false, "m\xA1nimo: calculando...", "mejor 0:01"},
        {"no tables", 0, true, "m\xA1nimo: no disponible", "mejor 0:01"},
        {"no tables, known late", 2, true, "m\xA1nimo: no disponible", "mejor 0:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedDevice d;
        TextScreen s{d};
        ProgramState p{s, d, records};
        MemoryHistoryStore h;
        HistoryKeeper k{h};
        ScriptedOptimum o;
        o.lateCalls = c.lateCalls;
        o.fails = c.fails;
        p.options.score = true;
        p.hints = &o;
        p.history = &k;
        d.setRandomSequence(shuffleScript(swapsTo(scrambledCross())));
        double t = d.now();
        for (const PcKey& key : kUnscramble) d.pushKeyAt(t += 0.15, key);
        d.pushKeyAt(t += 3.5, kKeyEnter);
        playOrderingGame(p, Puzzle::Numbers);
        EXPECT_EQ(trimmed(s.text(22, 60, 21)), c.optimumRow);
        EXPECT_EQ(trimmed(s.text(23, 60, 21)), c.bestRow);
        ASSERT_EQ(h.games().size(), 1u) << "written once, without its optimum";
        EXPECT_EQ(h.games()[0].optimum, std::nullopt);
        EXPECT_EQ(s.text(18, 57, 15), "R E S U E L T O");
    }
}

TEST_F(ScoreTest, BestResultsKeepTheFewestExtraMovesAndTheFastestTimeOfManyGames) {
    store.text = "kova-marcador 1\nNUMEROS 3 1 20\nCOLORES 2 - 40\n";
    solveInTenMoves(1.0);  // +2 in 10 s: faster, not fewer
    type(1.0, kKeyEnter);
    playOrderingGame(program, Puzzle::Numbers);
    EXPECT_EQ(row(23), "mejor +1, 0:10");
    EXPECT_EQ(row(24), "resueltas 4");
    EXPECT_EQ(store.text, "kova-marcador 1\nNUMEROS 3 1 20\nCOLORES 2 - 40\n");
    EXPECT_EQ(trimmed(screen.text(25, 1, 80)), "");
}

TEST_F(ScoreTest, ADamagedFileOfEarlierResultsIsSetAsideWithANotice) {
    store.text = "kova-marcador 1\nNUMEROS 3 x 20\n";
    solveInTenMoves(0.5);
    type(1.0, kKeyEnter);
    playOrderingGame(program, Puzzle::Numbers);
    EXPECT_EQ(store.asideText, "kova-marcador 1\nNUMEROS 3 x 20\n");
    EXPECT_FALSE(store.text);
    EXPECT_EQ(row(24), "resueltas 1");
    EXPECT_EQ(trimmed(screen.text(25, 1, 80)), "El marcador estaba da\xA4" "ado; apartado en marcador.txt.bad.");
}

TEST(ScoreBook, ReadsOnlyTheTextItWrites) {
    ScoreBook book;
    book.numbers = {12, 3, 95};
    book.colours = {1, std::nullopt, 7};
    const std::string text = scoreBookText(book);
    EXPECT_EQ(text, "kova-marcador 2\nNUMEROS 12 3 95\nCOLORES 1 - 7\nCHECK BF24F6B4\n");
    EXPECT_EQ(readScoreBook(text), book);
    EXPECT_EQ(readScoreBook(keptScoreText("")), ScoreBook{});
    // As 1.3.0 wrote them: version 1, no check line.
    EXPECT_EQ(readScoreBook("kova-marcador 1\n"), ScoreBook{});
    EXPECT_EQ(readScoreBook("kova-marcador 1\nNUMEROS 12 3 95\nCOLORES 1 - 7\n"), book);
    for (const char* damaged : {"", "kova-marcador 1", "kova-marcador 2\n", "kova-marcador 3\n", "kova-marcador 1\nNUMEROS 1 2 3",
                                "kova-marcador 1\nNUMEROS 1 2\n", "kova-marcador 1\nNUMEROS 1 2 3 4\n",
                                "kova-marcador 1\nNUMEROS 0 - -\n", "kova-marcador 1\nNUMEROS -1 2 3\n",
                                "kova-marcador 1\nNUMEROS +1 2 3\n", "kova-marcador 1\nNUMEROS 1  2 3\n",
                                "kova-marcador 1\nNUMEROS 99999999999999999999 2 3\n",
                                "kova-marcador 1\nNUMEROS 1 2 3\nNUMEROS 1 2 3\n", "kova-marcador 1\nESTUDIO 1 2 3\n",
                                "kova-marcador 1\nNUMEROS 1 2 3\r\n", "kova-marcador 1\n\n",
                                "kova-marcador 2\nNUMEROS 1 2 3\n", "kova-marcador 2\nNUMEROS 1 2 3\nCHECK 00000000\n"}) {
        EXPECT_EQ(readScoreBook(damaged), std::nullopt) << damaged;
    }
    // A sound check line does not make the content sound, nor version 1 checked.
    for (const std::string& checked : {keptScoreText("NUMEROS 0 - -\n"), keptScoreText("COLORES 1 2\n"),
                                       withCheckLine("kova-marcador 1\nNUMEROS 1 2 3\n", "CHECK ")}) {
        EXPECT_EQ(readScoreBook(checked), std::nullopt) << checked;
    }
}

// Any one byte of a kept book changed, and any cut (at a line end too, which would drop a
// puzzle's results), is refused whole.
TEST(ScoreBook, AnyDamageToAKeptBookIsRefusedWhole) {
    ScoreBook book;
    book.numbers = {12, 3, 95};
    book.colours = {4, 0, 61};
    const std::string good = scoreBookText(book);
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (const char other : {'0', '1', '9', '-', ' ', '\n', 'X', static_cast<char>(good[at] ^ 1)}) {
            if (other == good[at]) continue;
            std::string damaged = good;
            damaged[at] = other;
            EXPECT_EQ(readScoreBook(damaged), std::nullopt) << "byte " << at << " made " << other << "\n" << damaged;
        }
        EXPECT_EQ(readScoreBook(good.substr(0, at)), std::nullopt) << "cut at " << at;
    }
}

// The best results as 1.3.0 kept them still count among the shuffled deals', and are left
// as they are.
TEST_F(ScoreTest, ResultsKeptByTheLastReleaseStillCount) {
    std::ifstream in(std::string(KOVA_TEST_FIXTURES) + "/marcador-1.3.0.txt", std::ios::binary);
    store.text = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_EQ(store.text, "kova-marcador 1\nNUMEROS 3 2 95\nCOLORES 1 - 42\n");
    solveInTenMoves(1.0);
    type(1.0, kKeyEnter);
    playOrderingGame(program, Puzzle::Numbers);
    EXPECT_EQ(row(24), "resueltas 4");
    EXPECT_EQ(row(23), "mejor +2, 0:10");
    EXPECT_EQ(store.text, "kova-marcador 1\nNUMEROS 3 2 95\nCOLORES 1 - 42\n");
}

// Earlier results that cannot be read are left as they are, and row 25 says so; the game
// counts in the history all the same. A history that cannot be written shows the game just
// played, and says it was not kept.
TEST_F(ScoreTest, WhatCannotBeReadOrWrittenIsSaidOnTheLastRow) {
    const struct {
        const char* what;
        bool earlierUnreadable, historyUnreadable, historyFull;
        const char* notice;
        const char* solvedRow;  // with 1.3.0's three, when they can be read
    } cases[] = {
        {"earlier results unreadable", true, false, false, "No se pueden leer las marcas de marcador.txt.", "resueltas 1"},
        {"history unreadable", false, true, false, "No se puede leer el historial.", "resueltas 4"},
        {"history full", false, false, true, "No se pudo guardar la partida en el historial.", "resueltas 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScoredProgram<WatchedDevice> run;
        run.store.text = "kova-marcador 1\nNUMEROS 3 2 95\n";
        run.store.failReads = c.earlierUnreadable;
        run.history.failReads = c.historyUnreadable;
        run.history.failAppends = c.historyFull;
        for (const PcKey& key : kUnscramble) run.type(0.5, key);
        run.type(1.0, kKeyEnter);
        playOrderingGame(run.program, Puzzle::Numbers);
        EXPECT_EQ(trimmed(run.screen.text(25, 1, 80)), c.notice);
        EXPECT_EQ(trimmed(run.screen.text(24, 60, 21)), c.solvedRow);
        EXPECT_EQ(run.store.text, "kova-marcador 1\nNUMEROS 3 2 95\n");
        EXPECT_EQ(run.history.appends, c.historyFull ? 0 : 1);
    }
}

TEST(ScoreTally, TheClockRunsFromTheDealStopsAtTheSolveAndResumesFromAKeptTime) {
    using namespace std::chrono;
    const Instant start = Instant{} + hours(5);
    ScoreTally tally;
    tally.start(orderedDeal(Puzzle::Numbers), DealOrigin::Random, start);
    EXPECT_EQ(tally.secondsAt(start + milliseconds(999)), 0);
    EXPECT_EQ(tally.nextSecond(start + milliseconds(999)), start + seconds(1));
    EXPECT_EQ(tally.nextSecond(start + seconds(1)), start + seconds(2));
    tally.countMove();
    tally.stop(start + milliseconds(65'400));
    EXPECT_EQ(tally.secondsAt(start + hours(1)), 65);
    EXPECT_EQ(tally.nextSecond(start + hours(1)), kNoDeadline);

    // A game kept with 1.4 s played goes on from there: its next second comes 0.6 s later.
    tally.resume(orderedDeal(Puzzle::ColourGroups), DealOrigin::Day, 7, 2, milliseconds(1400), start);
    EXPECT_EQ(tally.moves(), 7);
    EXPECT_EQ(tally.hints(), 2);
    EXPECT_EQ(tally.origin(), DealOrigin::Day);
    EXPECT_EQ(tally.nextSecond(start), start + milliseconds(600));
    // Hidden from 1 s to 1 h (the page): the time away is none played; a stopped clock stays stopped.
    tally.pause(start + seconds(1));
    EXPECT_EQ(tally.nextSecond(start + seconds(2)), kNoDeadline);
    tally.goOn(start + hours(1));
    EXPECT_EQ(tally.playedAt(start + hours(1) + milliseconds(500)), milliseconds(2900));
    tally.stop(start + hours(2));
    tally.pause(start + hours(2));
    tally.goOn(start + hours(3));
    EXPECT_FALSE(tally.running());
    EXPECT_EQ(clockText(0), "0:00");
    EXPECT_EQ(clockText(3599), "59:59");
    EXPECT_EQ(clockText(3600 * 25 + 61), "25:01:01");
}


// C on the banner shows the result to share on row 25, which spoils nothing, and copies it;
// the hot key is on row 11 once the game is in the history, and a click on it does the same.
TEST_F(ScoreTest, CSharesTheResultOnTheLastRowAndTheClipboard) {
    solveInTenMoves(1.25);
    type(0.5, PcKey('c'));
    type(0.5, kKeyEnter);
    playOrderingGame(program, Puzzle::Numbers);
    const std::string shared = "Kova 2027-01-04 NUMEROS: 10 movimientos, m\u00ednimo 8 (+2), 0:12";
    EXPECT_EQ(device.copied, std::vector<std::string>{shared});
    EXPECT_EQ(trimmed(screen.text(25, 1, 80)), cp437FromUtf8(shared));
    EXPECT_EQ(screen.text(11, 60, 10), "Compartir ");
    EXPECT_EQ(screen.cell(11, 60).foreground, 0);
    EXPECT_EQ(screen.cell(11, 61).foreground, 7);
    EXPECT_EQ(device.beeps(), 0);

    ScoredProgram<WatchedDevice> clicked;
    for (const PcKey& key : kUnscramble) clicked.type(0.5, key);
    clicked.device.pushInputAt(clicked.at += 1.0, pointerEvent(PointerAction::Press, 11, 62));
    clicked.device.pushInputAt(clicked.at += 0.1, pointerEvent(PointerAction::Release, 11, 62));
    clicked.type(0.5, kKeyEnter);
    playOrderingGame(clicked.program, Puzzle::Numbers);
    EXPECT_EQ(clicked.device.copied, std::vector<std::string>{"Kova 2027-01-04 NUMEROS: 8 movimientos, m\u00ednimo 8 (+0), 0:04"});
}

// A game left with Esc after a move ends too, unsolved; one left before any move is no game.
TEST_F(ScoreTest, AGameLeftAfterAMoveGoesToTheHistoryUnsolved) {
    type(1.5, kKeyLeft);
    type(0.5, PcKey('P'));  // hints off: no hint asked
    type(1.0, kKeyEsc);
    playOrderingGame(program, Puzzle::Numbers);
    const std::string code = dealCode(program.game.deal()).value();
    type(1.0, kKeyEsc);
    playOrderingGame(program, Puzzle::Numbers);
    EXPECT_EQ(history.text, std::string(kHistoryHeader) + "\r\n2027-01-04T16:25:05Z,NUMEROS," + code +
                                ",azar,8,1,3000,0,no\r\n");
}

// The hints asked count in the game's line, and a game solved with them is no best.
TEST_F(ScoreTest, AGameSolvedWithHintsCountsAmongTheSolvedButNotTheBest) {
    program.options.hints = true;
    type(0.5, PcKey('p'));
    type(0.5, PcKey('P'));
    solveInTenMoves(0.5);
    type(1.0, kKeyEnter);
    playOrderingGame(program, Puzzle::Numbers);
    ASSERT_EQ(history.games().size(), 1u);
    EXPECT_EQ(history.games()[0].hints, 2);
    EXPECT_EQ(row(23), "");
    EXPECT_EQ(row(24), "resueltas 1");
}

// The best results beside the banner are those of the game's own kind, from the history:
// a deal at a distance, a code's, the day's deal with its streak (the days in a row ending
// yesterday: today's deal here is not the day's own).
TEST_F(ScoreTest, TheBestResultsBesideTheBannerAreThoseOfTheGamesKind) {
    const auto dayLine = [](int day) {
        const std::chrono::sys_seconds ended = utcMoment(2027, 1, static_cast<unsigned>(day));
        const std::string code = dealCode(dealOfTheDay(Puzzle::Numbers, std::chrono::floor<std::chrono::days>(ended))).value();
        return historyLine({ended, Puzzle::Numbers, code, DealOrigin::Day, 20, 24, 65000, 0, true});
    };
    const struct {
        const char* what;
        DealOrigin origin;
        const char* solvedRow;
    } cases[] = {
        {"at a distance", DealOrigin::Distance, "resueltas 2 a 8"},
        {"a code", DealOrigin::Code, "resueltas 1 (c\xA2" "digo)"},
        {"the day's deal", DealOrigin::Day, "racha 2, m\xA0x. 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScoredProgram<WatchedDevice> run;
        // Faster shuffled games and an earlier game at distance 8, days 2 and 3 solved.
        run.history.text = std::string(kHistoryHeader) + "\r\n" +
                           historyLine({utcMoment(2027, 1, 1), Puzzle::Numbers, "3MYG-54JA", DealOrigin::Random, 12, 12, 900, 0, true}) +
                           historyLine({utcMoment(2027, 1, 1), Puzzle::Numbers, "3MYG-54JA", DealOrigin::Distance, 8, 11, 20000, 0, true}) +
                           dayLine(2) + dayLine(3);
        for (const PcKey& key : kUnscramble) run.type(0.5, key);
        run.type(1.0, kKeyEnter);
        const Deal scrambled{Puzzle::Numbers, scrambledCross(), BarOffsets{}};
        playOrderingGame(run.program, Puzzle::Numbers, Dealing{scrambled, nullptr, 0, c.origin});
        EXPECT_EQ(trimmed(run.screen.text(23, 60, 21)), "mejor +0, 0:04") << "not the shuffled deal's 0:00";
        EXPECT_EQ(trimmed(run.screen.text(24, 60, 21)), c.solvedRow);
    }
}

}  // namespace

}  // namespace kova
