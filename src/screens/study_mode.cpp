#include "screens/study_mode.h"

#include "console/text.h"
#include "screens/game_input.h"
#include "saved/kept_game.h"
#include "screens/operator_record.h"
#include "screens/side_panel.h"
#include "console/screen_text.h"
#include "screens/game_screen.h"
#include "state/game_mode.h"

namespace kova {

namespace {

constexpr int kListRows = 10;  // entries per page of the move list

constexpr HotKey kHotKeys[] = {
    // TRANSLATORS: the rest of a hot key's word in the side panel, after its key letter
    // (A, S, O, then G) in column 60: at most 20 columns. The keys stay the same in every
    // language.
    {17, "A", N_("nterior "), PcKey('A'), GameCommand::play(Action::StepBack)},
    {18, "S", N_("iguiente"), PcKey('S'), GameCommand::play(Action::StepForward)},
    {19, "O", N_("rdenar"), PcKey('O'), GameCommand::play(Action::Rewind)},
    {20, "G", N_("uardar"), PcKey('G'), kSaveCommand},
    {21, "ESC", "", kKeyEsc, kLeaveCommand},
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

// Reads input until a command makes a move (or finds the history full) or is Leave,
// handling A, S, O and G on the way; returns the command that ended it.
GameCommand handleStudyKeys(TextScreen& screen, Game& game, GameShown& shown, RecordFile& records, GameInput& input) {
    PromptRow& row = shown.promptRow;
    for (;;) {
        const GameCommand command = *input.next(screen, studyCommand, kHotKeys);
        // A failed save's notice goes with the next key, which still acts; so does what
        // the row told of the record before.
        if (row.shows == PromptRow::Shows::SaveFailure) clearSaveFailure(screen);
        row.show(PromptRow::Shows::Nothing);
        if (command.kind == GameCommand::Kind::Leave) return command;
        if (command.kind == GameCommand::Kind::Save) {
            row.openPrompt({});
            saveOperatorRecord(screen, game, records, row);
            continue;
        }
        const ActionResult result = game.apply(command.action);
        beepFor(screen, result.outcome);
        if (changesPosition(result.outcome)) redraw(screen, game);
        if (endsWithMove(result.outcome)) return command;
    }
}

// The study's screen for the game in `game`, then its key loop until Esc. A prompt left
// open when the program ended opens again with its text.
void playStudyGame(TextScreen& screen, Game& game, ScreenState& state, RecordFile& records, const KeptGame* resumed) {
    game.setHintSource(nullptr);  // the study mode has no hints
    drawSidePanel(screen);
    drawBoard(screen, game);
    GameShown& shown = state.show(GameShown(GameMode::Estudio));
    if (resumed) {
        drawMoveList(screen, game.history());
        const PromptRow& kept = resumed->shown.promptRow;
        if (kept.shows == PromptRow::Shows::SaveFailure) {
            drawSaveFailure(screen);
            shown.promptRow.show(PromptRow::Shows::SaveFailure);
        }
        if (kept.promptOpen()) {
            shown.promptRow.openPrompt(kept.comment);
            saveOperatorRecord(screen, game, records, shown.promptRow);
        }
    }
    GameInput input;
    while (handleStudyKeys(screen, game, shown, records, input) != kLeaveCommand) {
    }
}

}  // namespace

void playStudy(TextScreen& screen, Game& game, ScreenState& state, RecordFile& records) {
    setUpGameScreen(screen);
    game.start(orderedDeal(Puzzle::Numbers), FullHistoryRule::DropMove);
    playStudyGame(screen, game, state, records, nullptr);
}

void resumeStudy(TextScreen& screen, Game& game, ScreenState& state, const KeptGame& kept, RecordFile& records) {
    setUpGameScreen(screen);
    restoreGame(kept, game);
    playStudyGame(screen, game, state, records, &kept);
}

GameCommand studyCommand(PcKey key) { return panelKeyCommand(kHotKeys, key); }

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
