#include "app/main_loop.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/title.h"
#include "console/screen_text.h"
#include "help/help_pages.h"
#include "modes/ordering_game.h"
#include "modes/study_mode.h"
#include "puzzle/deal_code.h"
#include "ui/selection_menu.h"

namespace kova {

namespace {

constexpr int kMenuTop = 7;
constexpr int kMenuLeft = 11;
constexpr int kNoticeRow = 20;

HintSource* hintsOf(const ProgramState& program) { return program.options.hints ? program.hints : nullptr; }
// The hints as options.hints says at each moment: the page turns them on and off in a game.
HintsNow liveHintsOf(const ProgramState& program) {
    return [&program] { return hintsOf(program); };
}
BoardLook lookOf(const ProgramState& program) { return BoardLook{.groupMarks = program.options.symbols}; }
ScoreKeeping scoreOf(ProgramState& program) {
    return ScoreKeeping{program.score, program.optimum ? program.optimum : program.hints, program.bestResults};
}

// How the menu's NUMEROS and COLORES deal: as the shuffle does, or the day's deal, or at a
// distance, as the command line says.
Dealing menuDealing(const ProgramState& program, Puzzle puzzle) {
    const Options& options = program.options;
    if (options.dealOfTheDay) return Dealing{dealOfTheDay(puzzle, todayUtc())};
    if (options.distance > 0) return Dealing{std::nullopt, program.distanceDeals, options.distance};
    return {};
}

void playOrdering(ProgramState& program, Puzzle puzzle, const Dealing& dealing) {
    ScoreKeeping score = scoreOf(program);
    playOrderingGame(program.screen, program.game, puzzle, program.random, hintsOf(program), dealing,
                     lookOf(program), program.keeper, program.options.score ? &score : nullptr, liveHintsOf(program));
}

void dispatch(ProgramState& program) {
    switch (program.gameMode) {
        case kModeNumeros:
        case kModeColores: {
            const Puzzle puzzle = program.gameMode == kModeColores ? Puzzle::ColourGroups : Puzzle::Numbers;
            playOrdering(program, puzzle, menuDealing(program, puzzle));
            break;
        }
        case kModeEstudio: playStudy(program.screen, program.game, program.records, program.keeper); break;
        case kModeAyuda: showHelp(program.screen); break;
        case kModeFin: program.gameMode = kModeNone; break;
        default: break;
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
    program.gameMode = kept->mode;
    if (kept->mode == kModeEstudio)
        resumeStudy(program.screen, program.game, *kept, program.records, program.keeper);
    else {
        ScoreKeeping score = scoreOf(program);
        resumeOrderingGame(program.screen, program.game, *kept, hintsOf(program), lookOf(program), program.keeper,
                           program.options.score ? &score : nullptr, liveHintsOf(program));
    }
}

// The one line that says what became of a kept game that could not be taken up, below the
// menu the first time it is shown.
void showKeptGameNotice(ProgramState& program) {
    if (!program.keeper || program.keeper->notice().empty()) return;
    const std::string& notice = program.keeper->notice();
    TextScreen& screen = program.screen;
    screen.moveCursor(kNoticeRow, std::max(1, (40 - static_cast<int>(notice.size())) / 2 + 1));
    screen.printText(notice);
}

}  // namespace

std::vector<std::string> mainMenuItems() {
    // TRANSLATORS: the main menu's entries, in a box 17 columns wide after five blanks:
    // at most 12 columns.
    return {"      KOVA       ",          "     " + screenText("NUMEROS"), "     " + screenText("COLORES"),
            "     " + screenText("ESTUDIO"), "     " + screenText("AYUDA"),   "     " + screenText("FIN")};
}

int runKova(ProgramState& program) {
    TextScreen& screen = program.screen;
    program.random.seed(screen.clockSeconds());
    screen.setLegibleText(program.options.contrast);
    if (program.options.showTitle) playTitle(screen, program.options.steady ? TitleMotion::Still : TitleMotion::Sliding);
    // A deal named on the command line is played at once, and a kept game is left for a
    // later start; else a kept game is taken up. The menu follows as ever.
    if (const std::optional<Deal>& deal = program.options.firstDeal) {
        program.gameMode = deal->puzzle == Puzzle::ColourGroups ? kModeColores : kModeNumeros;
        playOrdering(program, deal->puzzle, Dealing{deal});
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
        if (firstMenu) showKeptGameNotice(program);
        firstMenu = false;
        program.gameMode = static_cast<std::int16_t>(runSelectionMenu(screen, items, kMenuTop, kMenuLeft));
        dispatch(program);
    } while (program.gameMode != kModeNone);

    screen.clearScreen();
    screen.present();
    return 0;
}

}  // namespace kova
