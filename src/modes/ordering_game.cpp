#include "modes/ordering_game.h"

#include "modes/game_keys.h"
#include "modes/side_panel.h"
#include "ui/game_screen.h"

namespace kova {

namespace {

constexpr int kBannerColour = 31;  // bright white, blinking

void drawSidePanel(TextScreen& screen, int mode) {
    const int column = kGameScreen.panelColumn;
    screen.setColours(kPanelTitleColour, kPanelBackground);
    printAt(screen, 6, column, "K O V A");
    screen.setColours(kHotKeyColour, kPanelBackground);
    printAt(screen, 7, column, "ordenar");
    printAt(screen, 8, column, mode == kModeColores ? "COLORES" : "NUMEROS");
    printHotKey(screen, 13, column, "A", "nterior ");
    printHotKey(screen, 14, column, "S", "iguiente ");
    screen.setColours(kHotKeyColour, kPanelBackground);
    printAt(screen, 15, column, "ESC");
}

void drawGameBoard(ProgramState& program) {
    drawBoard(program.screen, program.game.position(), program.game.goal(), program.gameMode);
}

}  // namespace

void playOrderingGame(ProgramState& program, int mode) {
    setUpGameScreen(program.screen);
    program.game.start(mode, FullHistoryRule::KeepMove, &program.random);
    drawSidePanel(program.screen, mode);
    drawGameBoard(program);

    // Only a move can solve the puzzle: neither the dealt position nor a step through the
    // history is tested.
    while (handlePlayKeys(program) != program.keys.KEY_ESC) {
        if (program.game.isSolved()) {
            showSolvedBanner(program);
            return;
        }
    }
}

Action orderingAction(const KeyTexts& keys, const KeyCode& key) {
    if (key == "A") return Action::StepBack;
    if (key == "S") return Action::StepForward;
    if (key == keys.KEY_ESC) return Action::Leave;
    return arrowAction(keys, key);
}

KeyCode handlePlayKeys(ProgramState& program) {
    for (;;) {
        const KeyCode key = waitForGameKey(program.screen);
        const Action action = orderingAction(program.keys, key);
        if (action == Action::Leave) return key;
        const ActionResult result = program.game.apply(action);
        beepFor(program.screen, result.outcome);
        if (changesPosition(result.outcome)) drawGameBoard(program);
        if (endsWithMove(result.outcome)) return key;
    }
}

void showSolvedBanner(ProgramState& program) {
    TextScreen& screen = program.screen;
    const int column = kGameScreen.panelColumn - 3;
    screen.setColours(kBannerColour, kPanelBackground);
    printAt(screen, 18, column, "R E S U E L T O");
    screen.setColours(kPanelTextColour, kPanelBackground);
    printAt(screen, 20, column, "     Pulsa");
    printAt(screen, 21, column, "  R E T U R N ");
    while (waitForGameKey(screen) != program.keys.KEY_ENTER) {
    }
}

}  // namespace kova
