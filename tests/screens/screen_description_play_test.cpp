#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "console/text_screen.h"
#include "language/language.h"
#include "support/program_modes.h"
#include "saved/record_file.h"
#include "saved/score_book.h"
#include "puzzle/deal_code.h"
#include "support/deals.h"
#include "support/score_doubles.h"
#include "support/test_device.h"
#include "screens/screen_description.h"
#include "support/word_count.h"

namespace kova {

namespace {

// The screens as the program's loops leave their state, told as the page tells them: before
// every wait the screen is described, and what the announcer makes of the change is heard.
// (The words of each screen are the state's: tests/screens/screen_description_test.cpp.)

using Lines = std::vector<std::string>;

struct ListeningDevice final : TestDevice {
    const ProgramState* program = nullptr;
    ScreenAnnouncer announcer;
    std::vector<Lines> heard;
    int waits = 0;
    InputEvent waitForInput(Instant deadline) override {
        ++waits;
        ScreenDescription now = describeScreen(program->shown, program->game);
        if (now != announcer.told()) {
            Lines change = announcer.announce(std::move(now), instant());
            if (!change.empty()) heard.push_back(std::move(change));
        }
        return TestDevice::waitForInput(deadline);
    }
    // Everything heard, one line after another.
    Lines all() const {
        Lines lines;
        for (const Lines& told : heard) lines.insert(lines.end(), told.begin(), told.end());
        return lines;
    }
};

// The records that ESTUDIO's G writes, in memory.
struct MemoryRecords final : RecordFile {
    std::vector<std::string> appended;
    bool append(std::string_view record) override {
        appended.emplace_back(record);
        return true;
    }
};

// Runs the program from the menu through `keys`, one at a time, until they run out.
struct Described {
    ListeningDevice device;
    TextScreen screen{device};
    MemoryRecords records;
    ProgramState program{screen, device, records};

    explicit Described(const std::vector<PcKey>& keys) {
        device.program = &program;
        program.options.showTitle = false;
        for (std::size_t i = 0; i < keys.size(); ++i) device.pushKeyAt(device.now() + 0.1 * static_cast<double>(i + 1), keys[i]);
        EXPECT_THROW(runKova(program), TestDevice::KeysExhausted);
    }
    Lines lines() const { return describeScreen(program.shown, program.game).texts(); }
};

const std::vector<PcKey> kStudy = {kKeyDown, kKeyDown, kKeyEnter};

std::vector<PcKey> then(std::vector<PcKey> keys, const std::vector<PcKey>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

TEST(ScreenDescription, TheMenuTellsItsSelection) {
    EXPECT_EQ(Described({}).lines(), (Lines{"Menú KOVA", "NUMEROS, 1 de 5"}));
    const Described up({kKeyUp});
    EXPECT_EQ(up.lines(), (Lines{"Menú KOVA", "FIN, 5 de 5"}));
    EXPECT_EQ(up.device.heard, (std::vector<Lines>{{"Menú KOVA", "NUMEROS, 1 de 5"}, {"FIN, 5 de 5"}}));
}

TEST(ScreenDescription, AnArrowIsHeardAsTheMoveThenTheArmItMoved) {
    // NUMEROS shuffled, then ESTUDIO: six arrows each. Each is 23 to 26 words in NUMEROS, 23
    // to 35 in ESTUDIO (where pieces on their goal cells take more words); all four arms, the
    // move last and ESTUDIO's list took 43 to 46 and 48 to 70.
    const std::vector<PcKey> arrows = {kKeyLeft, kKeyUp, kKeyRight, kKeyDown, kKeyLeft, kKeyUp};
    for (const std::vector<PcKey>& start : {std::vector<PcKey>{kKeyEnter}, kStudy}) {
        const Described game(then(start, arrows));
        const std::vector<Lines>& heard = game.device.heard;
        ASSERT_GE(heard.size(), arrows.size());
        for (std::size_t i = heard.size() - arrows.size(); i < heard.size(); ++i) {
            SCOPED_TRACE(testing::PrintToString(heard[i]));
            ASSERT_EQ(heard[i].size(), 3u);
            EXPECT_TRUE(heard[i][0].starts_with("Movimiento "));
            EXPECT_LE(wordCount(heard[i]), 36);
        }
        EXPECT_EQ(heard.back()[0], "Movimiento 6: arriba");
        EXPECT_TRUE(heard.back()[1].starts_with("Brazo vertical, columna 3: "));
    }
}

TEST(ScreenDescription, TheCommentPromptAndHowItEnded) {
    const PcKey g('g');
    const Described saved(then(kStudy, {kKeyLeft, g, PcKey('x'), kKeyEnter}));
    EXPECT_EQ(saved.lines().back(), "Operador guardado en KOVA.TXT");
    const Lines heard = saved.device.all();
    EXPECT_EQ(Lines(heard.end() - 3, heard.end()), (Lines{"Operador:", "Operador: x", "Operador guardado en KOVA.TXT"}));
    EXPECT_EQ(saved.records.appended.size(), 1u);

    const Described cancelled(then(kStudy, {g, PcKey('a'), kKeyEsc}));
    EXPECT_EQ(cancelled.device.all().back(), "Guardar cancelado");
    // The next key takes it away, and acts.
    const Described after(then(kStudy, {g, kKeyEsc, kKeyLeft}));
    EXPECT_EQ(after.lines().back(), "Lista: 1 izquierda");
}

TEST(ScreenDescription, HelpPagesAreReadAsTheirTextsFiguresAndNumber) {
    const Described first({kKeyUp, kKeyUp, kKeyEnter});
    const Lines page1 = first.lines();
    ASSERT_GE(page1.size(), 4u);
    EXPECT_EQ(page1[0], "K O V A versión 1.0");
    EXPECT_EQ(Lines(page1.end() - 3, page1.end()), (Lines{"Pulsa RETURN para Continuar", "Pulsa ESC para Cancelar", "Página 1 de 5"}));
    const Described second({kKeyUp, kKeyUp, kKeyEnter, kKeyEnter});
    const Lines page2 = second.lines();
    EXPECT_NE(std::find(page2.begin(), page2.end(), "Figura de la izquierda, fila a fila: 1 2; 3 4 5 6; 7 8 9 10; 11 12"), page2.end());
    EXPECT_NE(std::find(page2.begin(), page2.end(), "Figura de la derecha, fila a fila: 7 11; 12 4 2 1; 8 3 10 6; 9 5"), page2.end());
    // Turning the page tells the new page's texts and its number, not the header again.
    const Lines turned = second.device.heard.back();
    EXPECT_EQ(turned.front(), "En las figuras siguientes, se muestra la posición inicial ordenada,");
    EXPECT_EQ(turned.back(), "Página 2 de 5");
}

// A game of NUMEROS with the score on, told as the page tells it.
struct ScoredGame : ScoredProgram<ListeningDevice> {
    ScoredGame() { device.program = &program; }
    void play() { playOrderingGame(program, Puzzle::Numbers); }
    // Plays `deal` instead of a shuffled one.
    void play(const Deal& deal) { playOrderingGame(program, deal.puzzle, Dealing{deal}); }
    Lines lines() const { return describeScreen(program.shown, program.game).texts(); }
    std::string code() const { return dealCode(program.game.deal()).value(); }
};

bool isRunningScore(const std::string& line) {
    for (const char* start : {"movimientos", "tiempo", "moves", "time"})
        if (line.starts_with(std::string(start) + " ")) return true;
    return false;
}

TEST(ScreenDescription, TheScoreIsReadWithTheScreenButItsMovesAndTimeAreNeverAnnounced) {
    struct Case {
        Language language;
        const char* move;
        std::vector<const char*> score;  // the score's rows, the deal's code after the last
    };
    const Case cases[] = {
        {Language::Spanish, "Movimiento 1: izquierda", {"movimientos 1", "tiempo 0:03", "partida "}},
        {Language::English, "Move 1: left", {"moves 1", "time 0:03", "deal "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        setLanguage(c.language);
        ScoredGame game;
        game.type(2.5, kKeyLeft);
        game.type(1.0, kKeyEsc);
        game.play();
        const Lines lines = game.lines();
        setLanguage(Language::Spanish);

        const Lines score = {c.score[0], c.score[1], c.score[2] + game.code()};
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_EQ(lines[5], c.move);
        EXPECT_EQ(Lines(lines.begin() + 6, lines.end()), score);
        // Heard: the deal (its code, not the count at 0 and the clock at 0:00), then the
        // move first; none of the seconds the clock ticked, not the count of moves.
        EXPECT_GE(game.device.waits, 5);
        ASSERT_EQ(game.device.heard.size(), 2u);
        EXPECT_EQ(game.device.heard[0].back(), score[2]);
        EXPECT_EQ(game.device.heard[1].front(), c.move);
        for (const Lines& heard : game.device.heard)
            for (const std::string& line : heard) EXPECT_FALSE(isRunningScore(line)) << line;
    }
}

TEST(ScreenDescription, TheSolvingMoveAnnouncesTheResultAndALateOptimumWhenItComes) {
    struct Case {
        const char* name;
        int lateCalls;
        bool fails;
        double pace;
        Lines atSolve;  // heard after the solving move, after the move and its arm
        Lines later;    // heard while the banner waits
    };
    const Case cases[] = {
        {"optimum known", 0, false, 1.25,
         {"RESUELTO. Pulsa RETURN", "R: repaso de la partida", "Resuelto en 10 movimientos, tiempo 0:12", "mínimo 8 (+2)",
          "mejor +2, 0:12", "resueltas 1", "C comparte el resultado"},
         {}},
        // The result of the history comes with the optimum, once the game's line is written.
        {"optimum late", 3, false, 0.1,
         {"RESUELTO. Pulsa RETURN", "R: repaso de la partida", "Resuelto en 10 movimientos, tiempo 0:01",
          "mínimo: calculando..."},
         {"mínimo 8 (+2)", "mejor +2, 0:01", "resueltas 1", "C comparte el resultado"}},
        {"no optimum", 0, true, 0.1,
         {"RESUELTO. Pulsa RETURN", "R: repaso de la partida", "Resuelto en 10 movimientos, tiempo 0:01",
          "mínimo: no disponible", "mejor 0:01", "resueltas 1", "C comparte el resultado"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoredGame game;
        game.optimum.lateCalls = c.lateCalls;
        game.optimum.fails = c.fails;
        game.type(c.pace, kKeyLeft);
        game.type(c.pace, kKeyRight);
        for (const PcKey& key : kUnscrambleKeys) game.type(c.pace, key);
        game.type(5.5, kKeyEnter);
        game.play();

        const std::vector<Lines>& heard = game.device.heard;
        const auto solve = std::find_if(heard.begin(), heard.end(), [](const Lines& lines) {
            return std::find(lines.begin(), lines.end(), "RESUELTO. Pulsa RETURN") != lines.end();
        });
        ASSERT_NE(solve, heard.end());
        ASSERT_EQ(solve->size(), c.atSolve.size() + 3);
        EXPECT_EQ(solve->front(), "Movimiento 10: derecha");
        EXPECT_EQ(Lines(solve->end() - static_cast<long>(c.atSolve.size()), solve->end()), c.atSolve);
        EXPECT_EQ(std::vector<Lines>(solve + 1, heard.end()), c.later.empty() ? std::vector<Lines>{} : std::vector<Lines>{c.later});
        // Read once solved: the deal, then the banner and the result in words; the score's
        // rows of moves and time have given way to it.
        const Lines lines = game.lines();
        const auto code = std::find(lines.begin(), lines.end(), "partida " + game.code());
        ASSERT_NE(code, lines.end());
        EXPECT_EQ(code[1], c.atSolve[0]);
        EXPECT_EQ(code[2], c.atSolve[1]);
        EXPECT_EQ(code[3], c.atSolve[2]);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), isRunningScore), 0);
    }
}

TEST(ScreenDescription, AOneMoveResultInBothLanguagesWithTheNoticeAboutTheEarlierResults) {
    Deal deal = orderedDeal(Puzzle::Numbers);
    applyMove(deal.position, deal.offsets, kMoveLeft);
    struct Case {
        Language language;
        Lines result;
    };
    const Case cases[] = {
        {Language::Spanish,
         {"Resuelto en 1 movimiento, tiempo 0:00", "mínimo 1 (+0)", "mejor +0, 0:00", "resueltas 1 (código)",
          "El marcador estaba dañado; apartado en marcador.txt.bad.", "C comparte el resultado"}},
        {Language::English,
         {"Solved in 1 move, time 0:00", "fewest 1 (+0)", "best +0, 0:00", "solved 1 (code)",
          "The earlier best results were damaged; set aside as marcador.txt.bad.", "C shares the result"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result[0]);
        setLanguage(c.language);
        ScoredGame game;
        game.optimum.distance = 1;
        game.store.text = "kova-marcador 1\nNUMEROS x\n";
        game.type(0.5, kKeyRight);
        game.type(1.0, kKeyEnter);
        game.play(deal);
        const Lines lines = game.lines();
        setLanguage(Language::Spanish);
        ASSERT_GE(lines.size(), c.result.size());
        EXPECT_EQ(Lines(lines.end() - static_cast<long>(c.result.size()), lines.end()), c.result);
    }
}

}  // namespace

}  // namespace kova
