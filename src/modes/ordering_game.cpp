#include "modes/ordering_game.h"

#include <string_view>

#include "modes/game_keys.h"
#include "modes/side_panel.h"
#include "puzzle/game_screen.h"
#include "puzzle/layouts.h"
#include "puzzle/move_history.h"
#include "puzzle/shuffle.h"

namespace kova {

namespace {

constexpr int kBannerColour = 31;  // bright white, blinking

void drawSidePanel(ProgramState& program, int mode) {
    TextScreen& screen = program.screen;
    const int column = program.game.screenLayout.panelColumn;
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

// An accepted move. A full history restarts at this move, which then becomes entry 0.
void makeMove(ProgramState& program, std::string_view op) {
    GameState& game = program.game;
    advanceForMove(program.screen, game.history);
    applyMove(game.position, game.offsets, op);
    drawBoard(program.screen, game);
    record(game, op);
}

}  // namespace

void playOrderingGame(ProgramState& program, int mode) {
    GameState& game = program.game;
    setUpGameScreen(program.screen, game);
    loadLayouts(game, mode);
    drawSidePanel(program, mode);
    shuffleBoard(program.random, game.position);
    drawBoard(program.screen, game);
    record(game, "");

    // Only a move can solve the puzzle: neither the dealt position nor a step through the
    // history is tested.
    while (handlePlayKeys(program) != program.keys.KEY_ESC) {
        if (isSolved(game.position, game.goal)) {
            showSolvedBanner(program);
            return;
        }
    }
}

KeyCode handlePlayKeys(ProgramState& program) {
    TextScreen& screen = program.screen;
    GameState& game = program.game;
    for (;;) {
        const KeyCode key = waitForGameKey(screen);
        if (key == "A") {
            if (stepBack(screen, game)) drawBoard(screen, game);
        } else if (key == "S") {
            if (stepForward(screen, game)) drawBoard(screen, game);
        } else if (key == program.keys.KEY_ESC) {
            return key;
        } else if (const std::string_view op = moveForKey(program.keys, key); !op.empty()) {
            if (!isMoveAllowed(op, game.offsets)) {
                screen.beep();
                continue;
            }
            makeMove(program, op);
            return key;
        }
    }
}

void showSolvedBanner(ProgramState& program) {
    TextScreen& screen = program.screen;
    const int column = program.game.screenLayout.panelColumn - 3;
    screen.setColours(kBannerColour, kPanelBackground);
    printAt(screen, 18, column, "R E S U E L T O");
    screen.setColours(kPanelTextColour, kPanelBackground);
    printAt(screen, 20, column, "     Pulsa");
    printAt(screen, 21, column, "  R E T U R N ");
    while (waitForGameKey(screen) != program.keys.KEY_ENTER) {
    }
}

}  // namespace kova
