#include "modes/study_mode.h"

#include "console/text.h"
#include "modes/game_input.h"
#include "modes/kept_game.h"
#include "modes/operator_record.h"
#include "modes/ordering_game.h"
#include "modes/side_panel.h"
#include "console/screen_text.h"
#include "ui/game_screen.h"
#include "ui/main_menu.h"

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

// The study's screen for the game in `game`, then its key loop until Esc. A prompt left
// open when the program ended opens again with its text.
void playStudyGame(TextScreen& screen, Game& game, RecordFile& records, GameKeeper* keeper,
                   const KeptGame* resumed) {
    game.setHintSource(nullptr);  // the study mode has no hints
    drawSidePanel(screen);
    drawBoard(screen, game);
    GameOnScreen onScreen(keeper, kModeEstudio, game);
    StudyScreen study{records, onScreen.keeper()};
    if (resumed) {
        drawMoveList(screen, game.history());
        if (resumed->saveFailureShown) {
            drawSaveFailure(screen);
            study.noteSaveFailure(true);
        }
        if (resumed->comment) study.save(screen, game, *resumed->comment);
    }
    GameInput input;
    while (handleStudyKeys(screen, game, study, input) != kLeaveCommand) {
    }
}

}  // namespace

void playStudy(TextScreen& screen, Game& game, RecordFile& records, GameKeeper* keeper) {
    setUpGameScreen(screen);
    game.start(orderedDeal(Puzzle::Numbers), FullHistoryRule::DropMove);
    playStudyGame(screen, game, records, keeper, nullptr);
}

void resumeStudy(TextScreen& screen, Game& game, const KeptGame& kept, RecordFile& records, GameKeeper* keeper) {
    setUpGameScreen(screen);
    restoreGame(kept, game);
    playStudyGame(screen, game, records, keeper, &kept);
}

GameCommand studyCommand(PcKey key) {
    const PcKey upper = key.upperCased();
    if (upper == 'O') return GameCommand::play(Action::Rewind);
    if (upper == 'G') return kSaveCommand;
    return orderingCommand(upper);
}

void StudyScreen::save(TextScreen& screen, const Game& game, std::string_view startText) {
    OperatorComment comment;
    comment.text = startText;
    noteSaveFailure(false);  // the prompt takes the notice's row
    if (keeper) keeper->setComment(&comment.text);
    const bool failed = saveOperatorRecord(screen, game, records, comment);
    if (keeper) keeper->setComment(nullptr);
    noteSaveFailure(failed);
}

void StudyScreen::noteSaveFailure(bool shown) {
    saveFailureShown = shown;
    if (keeper) keeper->setSaveFailureShown(shown);
}

GameCommand handleStudyKeys(TextScreen& screen, Game& game, RecordFile& records, GameInput& input) {
    StudyScreen study{records, nullptr};
    return handleStudyKeys(screen, game, study, input);
}

GameCommand handleStudyKeys(TextScreen& screen, Game& game, StudyScreen& study, GameInput& input) {
    for (;;) {
        const GameCommand command = *input.next(screen, studyCommand, kHotKeys);
        // A failed save's notice goes with the next key, which still acts.
        if (study.saveFailureShown) clearSaveFailure(screen);
        study.noteSaveFailure(false);
        if (command.kind == GameCommand::Kind::Leave) return command;
        if (command.kind == GameCommand::Kind::Save) {
            study.save(screen, game);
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
