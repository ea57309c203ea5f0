#include "app/main_loop.h"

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

// How the menu's NUMEROS and COLORES deal: as the shuffle does, or the day's deal, or at a
// distance, as the command line says.
Dealing menuDealing(const ProgramState& program, Puzzle puzzle) {
    const Options& options = program.options;
    if (options.dealOfTheDay) return Dealing{dealOfTheDay(puzzle, todayUtc())};
    if (options.distance > 0) return Dealing{std::nullopt, program.distanceDeals, options.distance};
    return {};
}

void playOrdering(ProgramState& program, Puzzle puzzle, const Dealing& dealing) {
    playOrderingGame(program.screen, program.game, puzzle, program.random,
                     program.options.hints ? program.hints : nullptr, dealing,
                     BoardLook{.groupMarks = program.options.symbols});
}

void dispatch(ProgramState& program) {
    switch (program.gameMode) {
        case kModeNumeros:
        case kModeColores: {
            const Puzzle puzzle = program.gameMode == kModeColores ? Puzzle::ColourGroups : Puzzle::Numbers;
            playOrdering(program, puzzle, menuDealing(program, puzzle));
            break;
        }
        case kModeEstudio: playStudy(program.screen, program.game, program.records); break;
        case kModeAyuda: showHelp(program.screen); break;
        case kModeFin: program.gameMode = kModeNone; break;
        default: break;
    }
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
    // A deal named on the command line is played at once; the menu follows as ever.
    if (const std::optional<Deal>& deal = program.options.firstDeal) {
        program.gameMode = deal->puzzle == Puzzle::ColourGroups ? kModeColores : kModeNumeros;
        playOrdering(program, deal->puzzle, Dealing{deal});
    }

    do {
        const std::vector<std::string> items = mainMenuItems();
        screen.selectTextMode();
        screen.setWidth(40);
        screen.setColours(7, 1, 1);
        screen.clearScreen();
        program.gameMode = static_cast<std::int16_t>(runSelectionMenu(screen, items, kMenuTop, kMenuLeft));
        dispatch(program);
    } while (program.gameMode != kModeNone);

    screen.clearScreen();
    screen.present();
    return 0;
}

}  // namespace kova
