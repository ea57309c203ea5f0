/*
 * Plays the program with scripted keys on a test device and compares the lines describeScreen
 * makes of the screen, and those describeChange makes of two such descriptions, with the expected
 * text. Described runs from the menu until its keys are used up and is asked once, at the end.
 * ListeningDevice instead describes the screen before every wait, so what a game announces
 * collects in order; ScoredGame ties it to a scored game, whose keys and doubles must be set up
 * before play(). The language is shared by all tests in the process, so a test that changes it
 * goes back to Spanish before its first assertion on the results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "console/text_screen.h"
#include "language/language.h"
#include "support/program_modes.h"
#include "modes/record_file.h"
#include "modes/score.h"
#include "puzzle/deal_code.h"
#include "support/deals.h"
#include "support/score_doubles.h"
#include "support/test_device.h"
#include "ui/screen_description.h"

namespace kova {

namespace {

using Lines = std::vector<std::string>;

// Runs the program from the menu through `keys`, one at a time, until they run out; then
// tells what the screen shows.
struct Described {
    // Members are initialised in the order declared: the screen needs the device, and the program
    // needs all three above it.
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};

    // Keys fall due 0.1 s apart, the first 0.1 s from now and the third at 0.3 s. An empty `deal`
    // leaves the device's random numbers as they are.
    explicit Described(const std::vector<PcKey>& keys, bool title = false, std::vector<double> deal = {}) {
        program.options.showTitle = title;
        if (!deal.empty()) device.setRandomSequence(std::move(deal));
        for (std::size_t i = 0; i < keys.size(); ++i) device.pushKeyAt(device.now() + 0.1 * static_cast<double>(i + 1), keys[i]);
        // The run has no key to leave by: it ends with the exception thrown when the keys run out,
        // and the screen and program stay as they stood for lines() to read.
        EXPECT_THROW(runKova(program), TestDevice::KeysExhausted);
    }
    // The game is handed over only in the modes from kModeNumeros to kModeEstudio, a test that
    // needs their values to be consecutive. Elsewhere, as in the menu, the description has the
    // screen alone to go on.
    Lines lines() const {
        const bool onGame = program.gameMode >= kModeNumeros && program.gameMode <= kModeEstudio;
        return describeScreen(screen, onGame ? &program.game : nullptr);
    }
};

// The menu opens on entry 1, so two Downs select entry 3, and Enter starts it.
const std::vector<PcKey> kStudy = {kKeyDown, kKeyDown, kKeyEnter};

TEST(ScreenDescription, MenuGivesTheSelectedEntry) {
    EXPECT_EQ(Described({}).lines(), (Lines{"Menú KOVA", "NUMEROS, 1 de 5"}));
    // Up from the first entry wraps round to the last.
    EXPECT_EQ(Described({kKeyUp}).lines(), (Lines{"Menú KOVA", "FIN, 5 de 5"}));
}

TEST(ScreenDescription, StudyReadsTheArmsTheMoveAndTheList) {
    // The arms cross, so 4, 5, 8 and 9 are each read twice, once in a row and once in a column.
    const Lines start = {
        "ESTUDIO",
        "Brazo horizontal, fila 3: vacío, 3 en su sitio, 4 en su sitio, 5 en su sitio, 6 en su sitio, vacío",
        "Brazo horizontal, fila 4: vacío, 7 en su sitio, 8 en su sitio, 9 en su sitio, 10 en su sitio, vacío",
        "Brazo vertical, columna 3: vacío, 1 en su sitio, 4 en su sitio, 8 en su sitio, 11 en su sitio, vacío",
        "Brazo vertical, columna 4: vacío, 2 en su sitio, 5 en su sitio, 9 en su sitio, 12 en su sitio, vacío",
    };
    Described study(kStudy);
    EXPECT_EQ(study.lines(), start);

    std::vector<PcKey> keys = kStudy;
    keys.push_back(kKeyLeft);
    const Lines moved = Described(keys).lines();
    // Left shifts both rows one cell, so 3 to 6 now start at the first column and none is in
    // place. Column 3 therefore gets 5 and 9 where 4 and 8 were, while 1 and 11, outside the rows,
    // stay in place.
    EXPECT_EQ(moved[1], "Brazo horizontal, fila 3: 3, 4, 5, 6, vacío, vacío");
    EXPECT_EQ(moved[3], "Brazo vertical, columna 3: vacío, 1 en su sitio, 5, 9, 11 en su sitio, vacío");
    EXPECT_EQ(moved.back(), "Lista: 1 izquierda");
    // After the key: the bands that changed, the move, the list.
    const Lines change = describeChange(start, moved);
    // All four bands changed, since the rows' cells are in the columns too: 4 bands, the move and
    // the list make 6, with the move at index 4.
    ASSERT_EQ(change.size(), 6u);
    EXPECT_EQ(change[4], "Movimiento 1: izquierda");
    EXPECT_TRUE(describeChange(moved, moved).empty());

    // A new Described replays everything from the menu, so these keys follow the same left move.
    // The operator's row then takes the last place from the list.
    keys.insert(keys.end(), {PcKey('g'), PcKey('x')});
    EXPECT_EQ(Described(keys).lines().back(), "Operador: x");
}

TEST(ScreenDescription, ColoresNamesTheGroups) {
    // Blue and brown swapped at the top, red and green at the bottom.
    Described colores({kKeyDown, kKeyEnter}, false, shuffleScript({{{2, 3}, {2, 4}}, {{5, 3}, {5, 4}}}));
    const Lines lines = colores.lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "COLORES");
    // Index 3 is the first column, after the name and the two rows. Of its cells only rows 2 and 5
    // were swapped, so blue and red between them are still in place.
    EXPECT_EQ(lines[3], "Brazo vertical, columna 3: vacío, marrón, azul en su sitio, rojo en su sitio, verde, vacío");
}

TEST(ScreenDescription, OtherScreensTheirText) {
    // The title, part way: the caption is the name, the figure no text.
    TestDevice device;
    // Painted by hand rather than played, to fix one moment of the title. The spaces around and
    // between the caption's letters go, and a row of nothing but & gives no line.
    TextScreen screen{device};
    screen.selectTextMode();
    screen.setWidth(40);
    screen.setColours(0, 1);
    screen.clearScreen();
    screen.moveCursor(18, 3);
    screen.printText("       K O V A   ");
    screen.moveCursor(5, 3);
    screen.printText("  &&& &&&  ");
    EXPECT_EQ(describeScreen(screen, nullptr), (Lines{"KOVA"}));
    // The help's first page, row by row.
    const Lines help = Described({kKeyUp, kKeyUp, kKeyEnter}).lines();
    ASSERT_GE(help.size(), 4u);
    EXPECT_EQ(help[0], "K O V A versión 1.0");
    EXPECT_EQ(help.back(), "Pulsa ESC para Cancelar 1 / 5");
}

TEST(ScreenDescription, EnglishScreensAreToldInEnglish) {
    setLanguage(Language::English);
    const Lines menu = Described({kKeyDown}).lines();
    std::vector<PcKey> keys = kStudy;
    keys.push_back(kKeyLeft);
    const Lines study = Described(keys).lines();
    // Set back before the checks, because a failed ASSERT returns at once and would leave later
    // tests in English.
    setLanguage(Language::Spanish);
    EXPECT_EQ(menu, (Lines{"Menu KOVA", "COLOURS, 2 of 5"}));
    ASSERT_EQ(study.size(), 7u);
    EXPECT_EQ(study[0], "STUDY");
    EXPECT_EQ(study[2], "Horizontal arm, row 4: 7, 8, 9, 10, empty, empty");
    EXPECT_EQ(study[4], "Vertical arm, column 4: empty, 2 in place, 6, 10, 12 in place, empty");
    EXPECT_EQ(study[5], "Move 1: left");
    EXPECT_EQ(study[6], "List: 1 left");
}

// A game of NUMEROS with the score on, told as the page tells it: before every wait the
// screen is described, and what changed since the last telling is what is heard.
struct ListeningDevice final : TestDevice {
    // Both are null until ScoredGame fills them in; the screen is dereferenced at the first wait,
    // so it must be set before play.
    const TextScreen* screen = nullptr;
    const Game* game = nullptr;
    // The last full description, whereas `heard` keeps only the changes, one entry per telling. It
    // starts empty, so the first telling is a change from nothing.
    Lines told;
    std::vector<Lines> heard;
    int waits = 0;
    InputEvent waitForInput(Instant deadline) override {
        ++waits;
        Lines now = describeScreen(*screen, game);
        if (now != told) {
            Lines change = describeChange(told, now);
            // The lines can differ with nothing to announce, as when only the clock has ticked.
            // `told` still moves on, so the next comparison starts from the latest screen.
            if (!change.empty()) heard.push_back(std::move(change));
            told = std::move(now);
        }
        return TestDevice::waitForInput(deadline);
    }
};

struct ScoredGame : ScoredProgram<ListeningDevice> {
    // The pointers lead to the screen and game of this same object, which the base class has
    // already built.
    ScoredGame() {
        device.screen = &screen;
        device.game = &program.game;
    }
    void play() { playOrderingGame(program, Puzzle::Numbers); }
    // Plays `deal` instead of a shuffled one.
    void play(const Deal& deal) {
        // This overload bypasses the program's own way into a game, so it puts together the score
        // keeping itself, from the same score and doubles.
        ScoreKeeping keeping{program.score, &optimum, &best};
        playOrderingGame(screen, program.game, deal.puzzle, program.random, nullptr, Dealing{deal}, {}, nullptr, &keeping);
    }
    Lines lines() const { return describeScreen(screen, &program.game); }
    std::string code() const { return dealCode(program.game.deal()).value(); }
};

// The word must start the line in lower case and be followed by a space: "movimientos 1" matches,
// but "Movimiento 1: izquierda" and "Resuelto en 10 movimientos, tiempo 0:12" do not.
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
        // The delays add up: left at 2.5 s and Esc at 3.5 s, which the clock shows as 0:03,
        // fractions dropped.
        game.type(2.5, kKeyLeft);
        game.type(1.0, kKeyEsc);
        game.play();
        const Lines lines = game.lines();
        // Calling front() on an empty list is undefined, so an empty one stands in and the size
        // check below reports the failure.
        const Lines heard0 = game.device.heard.empty() ? Lines{} : game.device.heard.front();
        setLanguage(Language::Spanish);

        const Lines score = {c.score[0], c.score[1], c.score[2] + game.code()};
        // The name, four bands, the move and three score rows: 9 lines, with the score from index
        // 6.
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_EQ(lines[5], c.move);
        EXPECT_EQ(Lines(lines.begin() + 6, lines.end()), score);
        // Heard: the deal (its code, not the count at 0 and the clock at 0:00), then the
        // move; none of the seconds the clock ticked, not the count of moves.
        EXPECT_GE(game.device.waits, 5);
        // The number of waits checked above shows that the screen was described more often than it
        // was announced.
        ASSERT_EQ(game.device.heard.size(), 2u);
        EXPECT_EQ(heard0.back(), score[2]);
        EXPECT_EQ(game.device.heard[1].back(), c.move);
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
        Lines atSolve;  // the last lines heard after the solving move
        Lines later;    // heard while the banner waits
    };
    // Ten moves at 1.25 s take 12.5 s, shown as 0:12; at 0.1 s they take 1 s. Against a fewest of
    // 8, ten moves give +2. Until the optimum is known, the best result shows its time alone.
    const Case cases[] = {
        {"optimum known", 0, false, 1.25,
         {"RESUELTO. Pulsa RETURN", "Resuelto en 10 movimientos, tiempo 0:12", "mínimo 8 (+2)", "mejor +2, 0:12",
          "resueltas 1"},
         {}},
        {"optimum late", 3, false, 0.1,
         {"RESUELTO. Pulsa RETURN", "Resuelto en 10 movimientos, tiempo 0:01", "mínimo: calculando...", "mejor 0:01",
          "resueltas 1"},
         {"mínimo 8 (+2)", "mejor +2, 0:01"}},
        {"no optimum", 0, true, 0.1,
         {"RESUELTO. Pulsa RETURN", "Resuelto en 10 movimientos, tiempo 0:01", "mínimo: no disponible", "mejor 0:01",
          "resueltas 1"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoredGame game;
        game.optimum.lateCalls = c.lateCalls;
        game.optimum.fails = c.fails;
        game.type(c.pace, kKeyLeft);
        // Undoes the left, so the pair adds two moves to the count without bringing the solution
        // nearer.
        game.type(c.pace, kKeyRight);
        for (const PcKey& key : kUnscrambleKeys) game.type(c.pace, key);
        // The long wait keeps the banner up while a late optimum can still arrive.
        game.type(5.5, kKeyEnter);
        game.play();

        const std::vector<Lines>& heard = game.device.heard;
        const auto solve = std::find_if(heard.begin(), heard.end(), [](const Lines& lines) {
            return std::find(lines.begin(), lines.end(), "RESUELTO. Pulsa RETURN") != lines.end();
        });
        ASSERT_NE(solve, heard.end());
        ASSERT_GE(solve->size(), c.atSolve.size() + 1);
        // Counted from the end, because the bands changed by the solving move come first; the move
        // itself is the line just before these.
        EXPECT_EQ(Lines(solve->end() - static_cast<long>(c.atSolve.size()), solve->end()), c.atSolve);
        EXPECT_EQ(*(solve->end() - static_cast<long>(c.atSolve.size()) - 1), "Movimiento 10: derecha");
        // A late optimum must come as exactly one further telling, and in the other cases nothing
        // may follow the solve.
        EXPECT_EQ(std::vector<Lines>(solve + 1, heard.end()), c.later.empty() ? std::vector<Lines>{} : std::vector<Lines>{c.later});
        // Read once solved: the deal, then the banner and the result in words; the score's
        // rows of moves and time have given way to it.
        const Lines lines = game.lines();
        const auto code = std::find(lines.begin(), lines.end(), "partida " + game.code());
        ASSERT_NE(code, lines.end());
        // `code` points into `lines`, so code[1] and code[2] are the two lines after the deal's.
        EXPECT_EQ(code[1], c.atSolve[0]);
        EXPECT_EQ(code[2], c.atSolve[1]);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), isRunningScore), 0);
    }
}

TEST(ScreenDescription, AOneMoveResultInBothLanguagesWithTheNoticeAboutTheKeptResults) {
    Deal deal = orderedDeal(Puzzle::Numbers);
    // One left away from ordered, so the single Right typed below solves it: 1 move against a
    // fewest of 1 gives +0.
    applyMove(deal.position, deal.offsets, kMoveLeft);
    struct Case {
        Language language;
        Lines result;
    };
    const Case cases[] = {
        {Language::Spanish,
         {"Resuelto en 1 movimiento, tiempo 0:00", "mínimo 1 (+0)", "mejor +0, 0:00", "resueltas 1",
          "El marcador estaba dañado; apartado en marcador.txt.bad, empieza de nuevo."}},
        {Language::English,
         {"Solved in 1 move, time 0:00", "fewest 1 (+0)", "best +0, 0:00", "solved 1",
          "The score was damaged; set aside as marcador.txt.bad, it starts again."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result[0]);
        setLanguage(c.language);
        ScoredGame game;
        game.optimum.distance = 1;
        // Kept results whose entry cannot be read: the count starts again, so this solve is number
        // 1, and the notice comes as the last line.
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
