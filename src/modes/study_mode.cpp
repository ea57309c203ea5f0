#include "modes/study_mode.h"

#include "console/text.h"
#include "modes/game_input.h"
#include "modes/operator_record.h"
#include "modes/ordering_game.h"
#include "modes/side_panel.h"
#include "console/screen_text.h"
#include "ui/game_screen.h"

namespace kova {

namespace {

constexpr int kListRows = 10;  // entries per page of the move list

constexpr HotKey kHotKeys[] = {
    // TRANSLATORS: the rest of a hot key's word in the side panel, after its key letter
    // (A, S, O, then G) in column 60: at most 20 columns. The keys stay the same in every
    // language.
    {17, "A", N_("nterior "), GameCommand::play(Action::StepBack)},
    {18, "S", N_("iguiente"), GameCommand::play(Action::StepForward)},
    {19, "O", N_("rdenar"), GameCommand::play(Action::Rewind)},
    {20, "G", N_("uardar"), kSaveCommand},
    {21, "ESC", "", kLeaveCommand},
};

void drawSidePanel(TextScreen& screen) {
    const GameScreenLayout& layout = kGameScreen;
    const int column = layout.panelColumn;
    screen.setColours(kPanelTitleColour, kPanelBackground);
    printAt(screen, layout.listTop - 2, column, "K O V A");
    screen.setColours(kHotKeyColour, kPanelBackground);
    // TRANSLATORS: the side panel, row 4 from column 60: at most 21 columns.
    printAt(screen, layout.listTop - 1, column, screenText("estudio"));
    // TRANSLATORS: the heading of the move list, row 5 from column 60: the move numbers stand
    // below it from column 60, the moves ("x+") in columns 65 and 66: at most 21 columns.
    printAt(screen, layout.listTop, column, screenText("MOV EJE"));
    drawHotKeys(screen, kHotKeys);
}

void redraw(TextScreen& screen, const Game& game) {
    drawBoard(screen, game);
    drawMoveList(screen, game.history());
}

}  // namespace

void playStudy(TextScreen& screen, Game& game, RecordFile& records) {
    setUpGameScreen(screen);
    game.start(orderedDeal(Puzzle::Numbers), FullHistoryRule::DropMove);
    game.setHintSource(nullptr);  // the study mode has no hints
    drawSidePanel(screen);
    drawBoard(screen, game);
    GameInput input;
    while (handleStudyKeys(screen, game, records, input) != kLeaveCommand) {
    }
}

GameCommand studyCommand(PcKey key) {
    const PcKey upper = key.upperCased();
    if (upper == 'O') return GameCommand::play(Action::Rewind);
    if (upper == 'G') return kSaveCommand;
    return orderingCommand(upper);
}

GameCommand handleStudyKeys(TextScreen& screen, Game& game, RecordFile& records, GameInput& input) {
    bool saveFailureShown = false;
    for (;;) {
        const GameCommand command = *input.next(screen, studyCommand, kHotKeys);
        // A failed save's notice goes with the next key, which still acts.
        if (saveFailureShown) clearSaveFailure(screen);
        saveFailureShown = false;
        if (command.kind == GameCommand::Kind::Leave) return command;
        if (command.kind == GameCommand::Kind::Save) {
            saveFailureShown = saveOperatorRecord(screen, game, records);
            continue;
        }
        const ActionResult result = game.apply(command.action);
        beepFor(screen, result.outcome);
        if (changesPosition(result.outcome)) redraw(screen, game);
        if (endsWithMove(result.outcome)) return command;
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
