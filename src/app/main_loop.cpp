#include "app/main_loop.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "screens/title.h"
#include "console/screen_text.h"
#include "screens/help_pages.h"
#include "screens/ordering_game.h"
#include "screens/review_screen.h"
#include "screens/study_mode.h"
#include "puzzle/deal_code.h"
#include "screens/selection_menu.h"

namespace kova {

namespace {

constexpr int kMenuTop = 7;
constexpr int kMenuLeft = 11;
constexpr int kNoticeRow = 20;

// What the ordering game is played with, as the options ask.
struct OrderingSetup {
    ScoreKeeping score;
    OrderingSettings settings;

    explicit OrderingSetup(ProgramState& program)
        : score{program.score, program.optimum ? program.optimum : program.hints, program.history} {
        settings.hints = program.options.hints ? program.hints : nullptr;
        settings.look = BoardLook{.groupMarks = program.options.symbols};
        settings.score = program.options.score ? &score : nullptr;
        settings.tally = &program.score;
        // The review and B: distances from the hints' solver, with the score or hints on.
        if (program.options.score || program.options.hints) settings.distances = program.hints;
        // The page turns hints on and off in the middle of a game.
        settings.hintsNow = [&program] { return program.options.hints ? program.hints : nullptr; };
    }
};

// How the menu's NUMEROS and COLORES deal: as the shuffle does, or the day's deal, or at a
// distance, as the command line says.
Dealing menuDealing(const ProgramState& program, Puzzle puzzle) {
    const Options& options = program.options;
    if (options.dealOfTheDay) return Dealing{dealOfTheDay(puzzle, todayUtc()), nullptr, 0, DealOrigin::Day};
    if (options.distance > 0) return Dealing{std::nullopt, program.distanceDeals, options.distance, DealOrigin::Distance};
    return {};
}

// A game has left the screen: it is not kept, and what this program kept of it earlier is
// removed.
void gameLeft(ProgramState& program) {
    if (program.keeper) program.keeper->forgetKept();
}

void dispatch(ProgramState& program) {
    switch (program.gameMode) {
        case GameMode::Numeros:
        case GameMode::Colores: {
            const Puzzle puzzle = puzzleOf(program.gameMode);
            playOrderingGame(program, puzzle, menuDealing(program, puzzle));
            break;
        }
        case GameMode::Estudio: playStudy(program); break;
        case GameMode::Ayuda: showHelp(program.screen, program.shown); break;
        case GameMode::Fin: program.gameMode = GameMode::None; break;
        case GameMode::None: break;
    }
}

// Goes back into the game an earlier run kept, when there is one and a new start was not
// asked for; the mode's Esc then leads to the menu as ever.
void takeUpKeptGame(ProgramState& program) {
    if (!program.keeper) return;
    if (program.options.newGame) {
        program.keeper->dropKept();
        return;
    }
    const std::optional<KeptGame> kept = program.keeper->takeUp();
    if (!kept) return;
    program.gameMode = kept->shown.mode;
    if (kept->shown.mode == GameMode::Estudio) {
        resumeStudy(program.screen, program.game, program.shown, *kept, program.records);
    } else {
        const OrderingSetup setup(program);
        resumeOrderingGame(program.screen, program.game, program.shown, *kept, setup.settings);
    }
    gameLeft(program);
}

// The one line that says what became of a kept game that could not be taken up, below the
// menu the first time it is shown.
void showKeptGameNotice(ProgramState& program, MenuShown& menu) {
    if (!program.keeper || program.keeper->notice().empty()) return;
    const std::string& notice = program.keeper->notice();
    menu.notice = utf8FromCp437(notice);
    TextScreen& screen = program.screen;
    screen.moveCursor(kNoticeRow, std::max(1, (40 - static_cast<int>(notice.size())) / 2 + 1));
    screen.printText(notice);
}

// The review of a solve named on the command line (--repaso): the game is played into the
// program's own, as if just solved (what the page shares and deals again comes from it), and
// reviewed; then the menu, as after a solve.
void reviewNamedSolve(ProgramState& program, const PlayLog& log) {
    program.gameMode = orderingModeOf(log.from().puzzle);
    Game& game = program.game;
    game.start(log.from(), FullHistoryRule::KeepMove);
    for (std::size_t i = 0; i < log.size(); ++i) game.apply(log.at(i).move);
    game.restoreLog(log);
    ReviewSettings settings;
    settings.distances = program.hints;
    settings.look = BoardLook{.groupMarks = program.options.symbols};
    reviewSolve(program.screen, program.shown, game.log(), settings);
    gameLeft(program);
}

}  // namespace

std::vector<std::string> mainMenuItems() {
    // TRANSLATORS: the main menu's entries, in a box 17 columns wide after five blanks:
    // at most 12 columns.
    return {"      KOVA       ",          "     " + screenText("NUMEROS"), "     " + screenText("COLORES"),
            "     " + screenText("ESTUDIO"), "     " + screenText("AYUDA"),   "     " + screenText("FIN")};
}

void playOrderingGame(ProgramState& program, Puzzle puzzle, const Dealing& dealing) {
    const OrderingSetup setup(program);
    playOrderingGame(program.screen, program.game, program.shown, puzzle, program.random, dealing, setup.settings);
    gameLeft(program);
}

void playStudy(ProgramState& program) {
    playStudy(program.screen, program.game, program.shown, program.records);
    gameLeft(program);
}

int runKova(ProgramState& program) {
    TextScreen& screen = program.screen;
    program.random.seed(screen.clockSeconds());
    screen.setLegibleText(program.options.contrast);
    program.shown.show(TitleShown{});
    if (program.options.showTitle) playTitle(screen, program.options.steady ? TitleMotion::Still : TitleMotion::Sliding);
    // A deal named on the command line is played at once, and a kept game is left for a
    // later start; else a kept game is taken up. The menu follows as ever.
    if (const std::optional<Deal>& deal = program.options.firstDeal) {
        program.gameMode = orderingModeOf(deal->puzzle);
        playOrderingGame(program, deal->puzzle, Dealing{deal});
    } else if (const std::optional<PlayLog>& review = program.options.review) {
        reviewNamedSolve(program, *review);
    } else {
        takeUpKeptGame(program);
    }

    bool firstMenu = true;
    do {
        const std::vector<std::string> items = mainMenuItems();
        screen.selectTextMode();
        screen.setWidth(40);
        screen.setColours(7, 1, 1);
        screen.clearScreen();
        MenuShown& menu = program.shown.show(MenuShown{});
        if (firstMenu) showKeptGameNotice(program, menu);
        firstMenu = false;
        program.gameMode = gameModeOfEntry(runSelectionMenu(screen, items, kMenuTop, kMenuLeft, menu));
        dispatch(program);
    } while (program.gameMode != GameMode::None);

    screen.clearScreen();
    screen.present();
    return 0;
}

}  // namespace kova
