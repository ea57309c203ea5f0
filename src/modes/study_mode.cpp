#include "modes/study_mode.h"

#include <string_view>

#include "console/text.h"
#include "modes/game_keys.h"
#include "modes/operator_record.h"
#include "modes/program_state.h"
#include "modes/side_panel.h"
#include "puzzle/layouts.h"

namespace kova {

namespace {

constexpr int kListRows = 10;  // entries per page of the move list

void drawSidePanel(TextScreen& screen, const GameScreenLayout& layout) {
    const int column = layout.panelColumn;
    screen.setColours(kPanelTitleColour, kPanelBackground);
    printAt(screen, layout.listTop - 2, column, "K O V A");
    screen.setColours(kHotKeyColour, kPanelBackground);
    printAt(screen, layout.listTop - 1, column, "estudio");
    printAt(screen, layout.listTop, column, "MOV EJE");
    printHotKey(screen, 17, column, "A", "nterior ");
    printHotKey(screen, 18, column, "S", "iguiente");
    printHotKey(screen, 19, column, "O", "rdenar");
    printHotKey(screen, 20, column, "G", "uardar");
    screen.setColours(kHotKeyColour, kPanelBackground);
    printAt(screen, 21, column, "ESC");
}

void redraw(TextScreen& screen, const GameState& game) {
    drawBoard(screen, game);
    drawMoveList(screen, game);
}

// A move the legality rule allows. When the history is full the move is dropped and the
// study starts over from its ordered start position.
void makeMove(TextScreen& screen, GameState& game, std::string_view op) {
    if (advanceForMove(screen, game.history)) {
        restore(game);
        redraw(screen, game);
        return;
    }
    applyMove(game.position, game.offsets, op);
    drawBoard(screen, game);
    record(game, op);
    drawMoveList(screen, game);
}

}  // namespace

void playStudy(ProgramState& program) {
    TextScreen& screen = program.screen;
    GameState& game = program.game;
    setUpGameScreen(screen, game);
    loadLayouts(game, kModeEstudio);
    drawSidePanel(screen, game.screenLayout);
    drawBoard(screen, game);
    record(game, "");
    while (handleStudyKeys(program) != program.keys.KEY_ESC) {
    }
}

KeyCode handleStudyKeys(ProgramState& program) {
    TextScreen& screen = program.screen;
    GameState& game = program.game;
    const KeyTexts& keys = program.keys;
    for (;;) {
        const KeyCode key = waitForGameKey(screen);
        if (key == "A") {
            if (stepBack(screen, game)) redraw(screen, game);
        } else if (key == "S") {
            if (stepForward(screen, game)) redraw(screen, game);
        } else if (key == "O") {
            rewind(game);
            redraw(screen, game);
        } else if (key == "G") {
            saveOperatorRecord(program);
        } else if (key == keys.KEY_ESC) {
            return key;
        } else if (const std::string_view op = moveForKey(keys, key); !op.empty()) {
            if (!isMoveAllowed(op, game.offsets)) {
                screen.beep();
                continue;
            }
            makeMove(screen, game, op);
            return key;
        }
    }
}

void drawMoveList(TextScreen& screen, const GameState& game) {
    const GameScreenLayout& layout = game.screenLayout;
    const int current = game.history.current;
    const int firstEntry = current == 0 ? 1 : (current - 1) / kListRows * kListRows + 1;
    screen.setColours(7, 1);
    for (int row = 1; row <= kListRows; ++row) {
        const int entry = firstEntry + row - 1;
        const int screenRow = layout.listTop + row;
        if (entry > current) {
            printAt(screen, screenRow, layout.panelColumn - 1, spaces(10));
            continue;
        }
        screen.moveCursor(screenRow, layout.panelColumn - 1);
        screen.printNumber(entry);
        printAt(screen, screenRow, layout.panelColumn + 5, game.history.entries[static_cast<std::size_t>(entry)].opText());
    }
}

}  // namespace kova
