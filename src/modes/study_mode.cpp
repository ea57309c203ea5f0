#include "modes/study_mode.h"

#include "console/text.h"
#include "modes/game_keys.h"
#include "modes/operator_record.h"
#include "modes/ordering_game.h"
#include "modes/program_state.h"
#include "modes/side_panel.h"
#include "ui/game_screen.h"

namespace kova {

namespace {

constexpr int kListRows = 10;  // entries per page of the move list

constexpr HotKey kHotKeys[] = {
    {17, "A", "nterior ", "A"}, {18, "S", "iguiente", "S"}, {19, "O", "rdenar", "O"},
    {20, "G", "uardar", "G"},   {21, "ESC", "", "\x1B"},
};

// A click on the panel's hot keys acts as the key, one on the board moves an arm.
std::vector<KeyCode> studyClickKeys(const ProgramState& program, const PointerClick& click) {
    KeyCode key = hotKeyClicked(kHotKeys, click);
    if (!key.empty()) return {key};
    return boardClickKeys(program.keys, click);
}

void drawSidePanel(TextScreen& screen) {
    const GameScreenLayout& layout = kGameScreen;
    const int column = layout.panelColumn;
    screen.setColours(kPanelTitleColour, kPanelBackground);
    printAt(screen, layout.listTop - 2, column, "K O V A");
    screen.setColours(kHotKeyColour, kPanelBackground);
    printAt(screen, layout.listTop - 1, column, "estudio");
    printAt(screen, layout.listTop, column, "MOV EJE");
    drawHotKeys(screen, kHotKeys);
}

void redraw(ProgramState& program) {
    drawBoard(program.screen, program.game);
    drawMoveList(program.screen, program.game.history());
}

}  // namespace

void playStudy(ProgramState& program) {
    TextScreen& screen = program.screen;
    program.pointer = {};
    setUpGameScreen(screen);
    program.game.start(orderedDeal(Puzzle::Numbers), FullHistoryRule::DropMove);
    program.game.setHintSource(nullptr);  // the study mode has no hints
    drawSidePanel(screen);
    drawBoard(screen, program.game);
    while (handleStudyKeys(program) != program.keys.KEY_ESC) {
    }
}

Action studyAction(const KeyTexts& keys, const KeyCode& key) {
    if (key == "O") return Action::Rewind;
    if (key == "G") return Action::Save;
    return orderingAction(keys, key);
}

KeyCode handleStudyKeys(ProgramState& program) {
    const ClickKeys clickKeys = [&](const PointerClick& click) { return studyClickKeys(program, click); };
    for (;;) {
        const KeyCode key = waitForGameKey(program.screen, program.pointer, clickKeys);
        const Action action = studyAction(program.keys, key);
        if (action == Action::Leave) return key;
        if (action == Action::Save) {
            saveOperatorRecord(program);
            continue;
        }
        const ActionResult result = program.game.apply(action);
        beepFor(program.screen, result.outcome);
        if (changesPosition(result.outcome)) redraw(program);
        if (endsWithMove(result.outcome)) return key;
    }
}

void drawMoveList(TextScreen& screen, const MoveHistory& history) {
    const GameScreenLayout& layout = kGameScreen;
    const int current = history.current();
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
        printAt(screen, screenRow, layout.panelColumn + 5, history.entry(entry).opText());
    }
}

}  // namespace kova
