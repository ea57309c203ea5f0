#include "app/main_loop.h"

#include <string>
#include <vector>

#include "app/title.h"
#include "console/screen_text.h"
#include "help/help_pages.h"
#include "modes/ordering_game.h"
#include "modes/study_mode.h"
#include "ui/selection_menu.h"

namespace kova {

namespace {

constexpr int kMenuTop = 7;
constexpr int kMenuLeft = 11;

void dispatch(ProgramState& program) {
    switch (program.gameMode) {
        case kModeNumeros:
        case kModeColores:
            playOrderingGame(program.screen, program.game,
                             program.gameMode == kModeColores ? Puzzle::ColourGroups : Puzzle::Numbers,
                             program.random, program.options.hints ? program.hints : nullptr);
            break;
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
    if (program.options.showTitle) playTitle(screen);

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
