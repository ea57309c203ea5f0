/*
 * Checks the words that describe a screen and the words spoken when it changes, using states
 * filled in by hand instead of a running program. A test shows a menu, help page or game in a
 * ScreenState, edits it through the reference that show returns, and has describeScreen turn it,
 * together with a separate Game, into lines. For changes, two descriptions go to describeChange,
 * or a timed series goes to a ScreenAnnouncer, which remembers what it last told. The expected
 * words are Spanish and the language is global, so a test that switches it has to switch it back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "language/language.h"
#include "puzzle/game.h"
#include "screens/screen_description.h"
#include "state/screen_state.h"
#include "support/word_count.h"

namespace kova {

namespace {

using Lines = std::vector<std::string>;

// Each screen's words, from a state built here: no keys, no cells.

Game orderedGame(Puzzle puzzle = Puzzle::Numbers) {
    Game game;
    game.start(orderedDeal(puzzle), puzzle == Puzzle::Numbers ? FullHistoryRule::DropMove : FullHistoryRule::KeepMove);
    return game;
}

// The empty default game serves the title, menu and help, whose words come from the state alone; a
// game screen needs the real one for its arms and moves.
Lines words(const ScreenState& state, const Game& game = Game{}) { return describeScreen(state, game).texts(); }

// The order matters: rows 3 and 4 come before columns 3 and 4, and tests reach the vertical arms
// by skipping two entries. The arms cross, so pieces 4, 5, 8 and 9 each appear in two lines.
const Lines kOrderedArms = {
    "Brazo horizontal, fila 3: vacío, 3 en su sitio, 4 en su sitio, 5 en su sitio, 6 en su sitio, vacío",
    "Brazo horizontal, fila 4: vacío, 7 en su sitio, 8 en su sitio, 9 en su sitio, 10 en su sitio, vacío",
    "Brazo vertical, columna 3: vacío, 1 en su sitio, 4 en su sitio, 8 en su sitio, 11 en su sitio, vacío",
    "Brazo vertical, columna 4: vacío, 2 en su sitio, 5 en su sitio, 9 en su sitio, 12 en su sitio, vacío",
};

// Takes its first list by value, so appending to kOrderedArms leaves the shared constant
// unchanged.
Lines with(Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

TEST(ScreenDescription, TheTitleAndTheMenu) {
    ScreenState state;
    EXPECT_EQ(words(state), (Lines{"KOVA"}));
    // The selection counts from 1, so 5 names the last of five entries. The returned reference
    // points into the state, so the edits below change the screen without another show.
    MenuShown& menu = state.show(MenuShown{"KOVA", {"NUMEROS", "COLORES", "ESTUDIO", "AYUDA", "FIN"}, 5, {}});
    EXPECT_EQ(words(state), (Lines{"Menú KOVA", "FIN, 5 de 5"}));
    menu.notice = "Partida guardada no válida; apartada.";
    menu.selected = 1;
    EXPECT_EQ(words(state), (Lines{"Menú KOVA", "NUMEROS, 1 de 5", "Partida guardada no válida; apartada."}));
}

TEST(ScreenDescription, AHelpPageItsFiguresOneByOneAndItsNumberAsASentence) {
    ScreenState state;
    HelpShown help;
    help.page = 2;
    help.pages = 5;
    // Blanks at the ends are dropped and runs of them become one: " K O V A    versión  1.0" is
    // told as "K O V A versión 1.0".
    help.lines = {" K O V A    versión  1.0", "En las figuras siguientes, se muestra la posición inicial ordenada, ",
                  "del menú principal : NUMEROS, COLORES"};
    // Counts the text lines told before the figures, so with 2 they come between the second and
    // the third line.
    help.figuresAfter = 2;
    // The first figure is told as the left one and the second as the right one. Each row loses its
    // padding and the rows are joined by semicolons, so the drawing becomes "1 2; 3 4 5 6" and so
    // on.
    help.figures = {{"           1  2      ", "        3  4  5  6   ", "        7  8  9 10   ", "          11 12      "},
                    {"        7 11    ", "    12  4  2  1 ", "     8  3 10  6 ", "        9  5    "}};
    help.footer = {"Pulsa RETURN para Continuar", "Pulsa ESC    para Cancelar"};
    state.show(help);
    EXPECT_EQ(words(state), (Lines{"K O V A versión 1.0", "En las figuras siguientes, se muestra la posición inicial ordenada,",
                                   "Figura de la izquierda, fila a fila: 1 2; 3 4 5 6; 7 8 9 10; 11 12",
                                   "Figura de la derecha, fila a fila: 7 11; 12 4 2 1; 8 3 10 6; 9 5",
                                   "del menú principal : NUMEROS, COLORES", "Pulsa RETURN para Continuar",
                                   "Pulsa ESC para Cancelar", "Página 2 de 5"}));
}

TEST(ScreenDescription, AGameItsArmsTheMoveAndTheHintRows) {
    Game game = orderedGame();
    ScreenState state;
    GameShown& shown = state.show(GameShown(GameMode::Numeros));
    EXPECT_EQ(words(state, game), with({"NUMEROS"}, kOrderedArms));

    // Both horizontal arms shift one cell to the left together. Row 3 becomes 3, 4, 5, 6 with two
    // empty cells at its end, and no piece there is on its goal cell. Column 3 now crosses a 5 and
    // a 9 where it had 4 and 8, while 1 and 11 stay in place.
    game.apply(Action::MoveLeft);
    const Lines moved = words(state, game);
    ASSERT_EQ(moved.size(), 6u);
    EXPECT_EQ(moved[1], "Brazo horizontal, fila 3: 3, 4, 5, 6, vacío, vacío");
    EXPECT_EQ(moved[3], "Brazo vertical, columna 3: vacío, 1 en su sitio, 5, 9, 11 en su sitio, vacío");
    EXPECT_EQ(moved[5], "Movimiento 1: izquierda");

    // A ready hint tells the distance and then the key, but at distance 0 there is no key to tell.
    // While calculating, the note follows a fixed row; after a failure the note stands alone.
    const struct {
        Hint hint;
        Lines told;
    } hints[] = {
        {{Hint::Status::Ready, 1, Action::MoveRight, {}}, {"faltan 1", "tecla derecha"}},
        {{Hint::Status::Ready, 0, Action::None, {}}, {"faltan 0"}},
        {{Hint::Status::Calculating, 0, Action::None, "NUMEROS 2/4, nivel 9"}, {"calculando...", "NUMEROS 2/4, nivel 9"}},
        {{Hint::Status::Failed, 0, Action::None, "sin tablas de pistas"}, {"sin tablas de pistas"}},
    };
    for (const auto& c : hints) {
        shown.hint = c.hint;
        const Lines lines = words(state, game);
        // The first six lines are the mode's name, four arms and the move, so the hint starts at
        // index 6.
        EXPECT_EQ(Lines(lines.begin() + 6, lines.end()), c.told);
    }
}

TEST(ScreenDescription, ColoresNamesTheGroups) {
    Game game = orderedGame(Puzzle::ColourGroups);
    // Being in place goes by colour here, not by piece. Column 3 read empty, blue, blue, red, red,
    // empty; after the shift its second cell holds the other blue and its fourth the other red,
    // which count as in place, while red in the third cell does not.
    game.apply(Action::MoveUp);
    ScreenState state;
    state.show(GameShown(GameMode::Colores));
    const Lines lines = words(state, game);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "COLORES");
    EXPECT_EQ(lines[3], "Brazo vertical, columna 3: azul, azul en su sitio, rojo, rojo en su sitio, vacío, vacío");
}

TEST(ScreenDescription, EstudioItsListAndItsPromptRow) {
    Game game = orderedGame();
    const Action cycle[] = {Action::MoveLeft, Action::MoveUp, Action::MoveRight, Action::MoveDown};
    // Move 12 has index 11, and 11 % 4 = 3 picks down; move 11 picks right. The list row then
    // holds just these two, not the ten before them.
    for (int i = 0; i < 12; ++i) game.apply(cycle[i % 4]);
    ScreenState state;
    GameShown& shown = state.show(GameShown(GameMode::Estudio));
    EXPECT_EQ(words(state, game).back(), "Lista: 11 derecha, 12 abajo");
    // Typed text is held in the console's own byte encoding, so the byte \x82 has to come out as é
    // in the description.
    const struct {
        PromptRow row;
        const char* told;
    } rows[] = {
        {{PromptRow::Shows::Prompt, {}}, "Operador:"},
        {{PromptRow::Shows::Prompt, "giro \x82"}, "Operador: giro é"},
        {{PromptRow::Shows::SaveFailure, {}}, "No se pudo guardar KOVA.TXT"},
        {{PromptRow::Shows::Saved, {}}, "Operador guardado en KOVA.TXT"},
        {{PromptRow::Shows::Cancelled, {}}, "Guardar cancelado"},
    };
    for (const auto& c : rows) {
        shown.promptRow = c.row;
        EXPECT_EQ(words(state, game).back(), c.told);
        // The state asks for text input exactly when the row says its prompt is open, so the two
        // must agree for every kind of row.
        EXPECT_EQ(state.textWanted(), c.row.promptOpen());
    }
}

TEST(ScreenDescription, TheScoreWhilePlayingAndOnceSolved) {
    Game game = orderedGame();
    ScreenState state;
    GameShown& shown = state.show(GameShown(GameMode::Numeros));
    // The count is set to 12 although this game has made no move, which shows that the score's
    // rows come from ScoreShown and not from the game's history.
    shown.score = ScoreShown{12, "0:42", "3KPG-5X5X", {}, {}, {}, false};
    const Lines playing = words(state, game);
    EXPECT_EQ(Lines(playing.end() - 3, playing.end()), (Lines{"movimientos 12", "tiempo 0:42", "partida 3KPG-5X5X"}));

    // Once solved, the rows of moves and time disappear and their values move into the sentence
    // under the banner. The last seven lines are then the deal, the banner, that sentence, three
    // result rows and the notice.
    shown.solved = true;
    shown.score->result = {"mínimo 8 (+4)", "mejor +2, 0:12", "resueltas 3"};
    shown.score->notice = "No se pudo guardar el marcador.";
    const Lines solved = words(state, game);
    EXPECT_EQ(Lines(solved.end() - 7, solved.end()),
              (Lines{"partida 3KPG-5X5X", "RESUELTO. Pulsa RETURN", "Resuelto en 12 movimientos, tiempo 0:42", "mínimo 8 (+4)",
                     "mejor +2, 0:12", "resueltas 3", "No se pudo guardar el marcador."}));
    shown.score->moves = 1;
    // Index 7 follows the name, four arms, the deal and the banner; there is no move line because
    // the game has none. A count of 1 takes the singular.
    EXPECT_EQ(words(state, game)[7], "Resuelto en 1 movimiento, tiempo 0:42");
}

TEST(ScreenDescription, EnglishScreensAreToldInEnglish) {
    setLanguage(Language::English);
    Game game = orderedGame();
    game.apply(Action::MoveLeft);
    ScreenState state;
    state.show(MenuShown{"KOVA", {"NUMBERS", "COLOURS"}, 2, {}});
    // The words are collected while English is set, since they are worded when the screen is
    // described.
    const Lines menu = words(state);
    GameShown& shown = state.show(GameShown(GameMode::Estudio));
    shown.promptRow.show(PromptRow::Shows::Saved);
    const Lines study = words(state, game);
    // With no lines, figures or footer, the page number is all that remains to tell.
    HelpShown help;
    help.page = 3;
    help.pages = 5;
    state.show(help);
    const Lines page = words(state);
    // Restored before the checks, because a failing ASSERT leaves the test at once and would leave
    // English on for the tests after it.
    setLanguage(Language::Spanish);
    EXPECT_EQ(menu, (Lines{"Menu KOVA", "COLOURS, 2 of 2"}));
    ASSERT_EQ(study.size(), 8u);
    EXPECT_EQ(study[0], "STUDY");
    EXPECT_EQ(study[2], "Horizontal arm, row 4: 7, 8, 9, 10, empty, empty");
    EXPECT_EQ(study[5], "Move 1: left");
    EXPECT_EQ(study[6], "List: 1 left");
    EXPECT_EQ(study[7], "Operator saved in KOVA.TXT");
    EXPECT_EQ(page, (Lines{"Page 3 of 5"}));
}

// What is announced: the change, from one description to the next.

TEST(ScreenChange, AMoveSaysTheMoveFirstThenOnlyTheArmItMoved) {
    // ESTUDIO also adds the move to its list on screen, yet the change must stay at three lines,
    // so the list is not spoken.
    for (const GameMode mode : {GameMode::Numeros, GameMode::Estudio}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Game game = orderedGame();
        ScreenState state;
        state.show(GameShown(mode));
        ScreenDescription before = describeScreen(state, game);
        for (const Action move : {Action::MoveLeft, Action::MoveUp, Action::MoveRight, Action::MoveDown}) {
            game.apply(move);
            const ScreenDescription now = describeScreen(state, game);
            const Lines change = describeChange(before, now);
            ASSERT_EQ(change.size(), 3u) << testing::PrintToString(change);
            EXPECT_TRUE(change[0].starts_with("Movimiento ")) << change[0];
            // A move also alters the lines of the crossing arms: after a left move column 3 holds
            // 5 and 9 instead of 4 and 8. Only the pair that was pushed may be told.
            const bool across = move == Action::MoveLeft || move == Action::MoveRight;
            for (const std::string& line : {change[1], change[2]})
                EXPECT_TRUE(line.starts_with(across ? "Brazo horizontal" : "Brazo vertical")) << line;
            EXPECT_LE(wordCount(change), 36);
            // Each move is compared with the screen just before it, not with the deal.
            before = now;
        }
    }
    // A step back to the deal: no move on screen any more, and the arm the step moved.
    Game game = orderedGame();
    ScreenState state;
    state.show(GameShown(GameMode::Estudio));
    game.apply(Action::MoveDown);
    const ScreenDescription moved = describeScreen(state, game);
    game.apply(Action::StepBack);
    // Skipping two entries leaves the vertical arms, which the step back returned to their goal
    // cells.
    EXPECT_EQ(describeChange(moved, describeScreen(state, game)), Lines(kOrderedArms.begin() + 2, kOrderedArms.end()));
    // Nothing changed, nothing said.
    EXPECT_TRUE(describeChange(describeScreen(state, game), describeScreen(state, game)).empty());
}

TEST(ScreenChange, TheRunningScoreIsNeverAnnouncedButItsDealAndResultAre) {
    Game game = orderedGame();
    ScreenState state;
    GameShown& shown = state.show(GameShown(GameMode::Numeros));
    shown.score = ScoreShown{0, "0:00", "3KPG-5X5X", {}, {}, {}, false};
    const ScreenDescription dealt = describeScreen(state, game);
    // Against an empty description everything is new, so the whole screen is told except the rows
    // of moves and time.
    EXPECT_EQ(describeChange(ScreenDescription{}, dealt), with(with({"NUMEROS"}, kOrderedArms), {"partida 3KPG-5X5X"}));
    shown.score->time = "0:01";
    EXPECT_TRUE(describeChange(dealt, describeScreen(state, game)).empty());
    game.apply(Action::MoveLeft);
    shown.score->moves = 1;
    const Lines moved = describeChange(dealt, describeScreen(state, game));
    EXPECT_EQ(moved.front(), "Movimiento 1: izquierda");
    for (const std::string& line : moved) EXPECT_FALSE(line.starts_with("movimientos") || line.starts_with("tiempo")) << line;
}

TEST(ScreenChange, TablesComingAreToldAtTheStartThenEveryFewSecondsAndTheAnswerAtTheEnd) {
    Game game = orderedGame();
    ScreenState state;
    GameShown& shown = state.show(GameShown(GameMode::Numeros));
    ScreenAnnouncer announcer;
    // Time is passed in by hand, so the spacing of announcements is tested without waiting.
    const Instant start{};
    // Tells the name and arms first and leaves them out of heard, so that only hints are counted
    // below.
    announcer.announce(describeScreen(state, game), start);
    std::vector<Lines> heard;
    // A new note every 250 ms for 12 seconds.
    for (int step = 0; step < 48; ++step) {
        // The note differs at every step, so silence means it was held back. Step 20 falls at 5 s
        // and step 40 at 10 s, the two later notes that are heard; "calculando..." has not changed
        // by then and is not repeated.
        shown.hint = Hint{Hint::Status::Calculating, 0, Action::None, "NUMEROS 1/4, nivel " + std::to_string(step)};
        const Lines told = announcer.announce(describeScreen(state, game), start + std::chrono::milliseconds(250 * step));
        if (!told.empty()) heard.push_back(told);
    }
    // The answer comes 2 s after the last spoken note and is told at once, without the wait that
    // applies to progress notes.
    shown.hint = Hint{Hint::Status::Ready, 23, Action::MoveLeft, {}};
    heard.push_back(announcer.announce(describeScreen(state, game), start + std::chrono::seconds(12)));
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0], (Lines{"calculando...", "NUMEROS 1/4, nivel 0"}));
    EXPECT_EQ(heard[1], (Lines{"NUMEROS 1/4, nivel 20"}));
    EXPECT_EQ(heard[2], (Lines{"NUMEROS 1/4, nivel 40"}));
    EXPECT_EQ(heard[3], (Lines{"faltan 23", "tecla izquierda"}));
}

TEST(ScreenChange, LinesAreSaidAsSentencesWithoutDoubledStops) {
    EXPECT_EQ(spokenText({"Menú KOVA", "NUMEROS, 1 de 5"}), "Menú KOVA. NUMEROS, 1 de 5");
    // A stop is added only between lines and only where a line lacks one, so "calculando..." keeps
    // its three dots and the last line gets nothing.
    EXPECT_EQ(spokenText({"Kova es un Puzzle 2D de ordenación.", "Consta de un conjunto", "calculando...", "tabla 1"}),
              "Kova es un Puzzle 2D de ordenación. Consta de un conjunto. calculando... tabla 1");
    EXPECT_EQ(spokenText({}), "");
}

}  // namespace

}  // namespace kova
