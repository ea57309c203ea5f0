#include "modes/ordering_game.h"

#include "modes/game_keys.h"
#include "modes/program_state.h"
#include "modes/hint_panel.h"
#include "modes/side_panel.h"
#include "ui/game_screen.h"

namespace kova {

namespace {

constexpr int kBannerColour = 31;  // bright white, blinking
constexpr std::chrono::milliseconds kHintRefresh{250};  // while the tables are being got ready

constexpr HotKey kHotKeys[] = {
    {13, "A", "nterior ", "A"},
    {14, "S", "iguiente ", "S"},
    {15, "ESC", "", "\x1B"},
};

void drawSidePanel(TextScreen& screen, Puzzle puzzle) {
    const int column = kGameScreen.panelColumn;
    screen.setColours(kPanelTitleColour, kPanelBackground);
    printAt(screen, 6, column, "K O V A");
    screen.setColours(kHotKeyColour, kPanelBackground);
    printAt(screen, 7, column, "ordenar");
    printAt(screen, 8, column, puzzle == Puzzle::ColourGroups ? "COLORES" : "NUMEROS");
    drawHotKeys(screen, kHotKeys);
}

// A click on the panel's hot keys acts as the key, one on the board moves an arm.
std::vector<KeyCode> playClickKeys(const ProgramState& program, const PointerClick& click) {
    KeyCode key = hotKeyClicked(kHotKeys, click);
    if (key.empty() && program.game.hasHints()) key = hotKeyClicked(std::span(&kHintHotKey, 1), click);
    if (!key.empty()) return {key};
    return boardClickKeys(program.keys, click);
}

void drawGameBoard(ProgramState& program) {
    drawBoard(program.screen, program.game);
}

// Shows a hint; true while its tables are still being got ready.
bool showHint(ProgramState& program, const Hint& hint) {
    if (hint.status == Hint::Status::Failed) program.screen.beep();
    drawHint(program.screen, hint);
    return hint.status == Hint::Status::Calculating;
}

// Keys, as handlePlayKeys reads them. While `hintPending` (a hint's tables are being got
// ready) the panel is brought up to date between keys, and the hint shown once it is there.
KeyCode handlePlayKeys(ProgramState& program, bool& hintPending) {
    const bool hintsOn = program.game.hasHints();
    const ClickKeys clickKeys = [&](const PointerClick& click) { return playClickKeys(program, click); };
    for (;;) {
        KeyCode key;
        if (hintPending) {
            key = waitForGameKeyFor(program.screen, program.pointer, clickKeys, kHintRefresh);
            if (key.empty()) {
                hintPending = showHint(program, program.game.apply(Action::Hint).hint);
                continue;
            }
        } else {
            key = waitForGameKey(program.screen, program.pointer, clickKeys);
        }
        const Action action = orderingAction(program.keys, key, hintsOn);
        if (action == Action::Leave) return key;
        const ActionResult result = program.game.apply(action);
        if (result.outcome == Outcome::Hinted) {
            hintPending = showHint(program, result.hint);
            continue;
        }
        beepFor(program.screen, result.outcome);
        if (changesPosition(result.outcome)) {
            if (hintsOn) clearHint(program.screen);
            hintPending = false;
            drawGameBoard(program);
        }
        if (endsWithMove(result.outcome)) return key;
    }
}

}  // namespace

void playOrderingGame(ProgramState& program, Puzzle puzzle) {
    program.pointer = {};
    setUpGameScreen(program.screen);
    program.game.start(shuffledDeal(puzzle, program.random), FullHistoryRule::KeepMove);
    program.game.setHintSource(program.options.hints ? program.hints : nullptr);
    drawSidePanel(program.screen, puzzle);
    if (program.game.hasHints()) drawHintKey(program.screen);
    drawGameBoard(program);

    // Only a move can solve the puzzle: neither the dealt position nor a step through the
    // history is tested.
    bool hintPending = false;
    while (handlePlayKeys(program, hintPending) != program.keys.KEY_ESC) {
        if (program.game.isSolved()) {
            showSolvedBanner(program);
            return;
        }
    }
}

Action orderingAction(const KeyTexts& keys, const KeyCode& key, bool hintsOn) {
    if (key == "A") return Action::StepBack;
    if (key == "P" && hintsOn) return Action::Hint;
    if (key == "S") return Action::StepForward;
    if (key == keys.KEY_ESC) return Action::Leave;
    return arrowAction(keys, key);
}

KeyCode handlePlayKeys(ProgramState& program) {
    bool hintPending = false;
    return handlePlayKeys(program, hintPending);
}

void showSolvedBanner(ProgramState& program) {
    TextScreen& screen = program.screen;
    const int column = kGameScreen.panelColumn - 3;
    screen.setColours(kBannerColour, kPanelBackground);
    printAt(screen, 18, column, "R E S U E L T O");
    screen.setColours(kPanelTextColour, kPanelBackground);
    printAt(screen, 20, column, "     Pulsa");
    printAt(screen, 21, column, "  R E T U R N ");
    // A click anywhere acts as Enter.
    const ClickKeys enter = [&](const PointerClick&) { return std::vector<KeyCode>{program.keys.KEY_ENTER}; };
    while (waitForGameKey(screen, program.pointer, enter) != program.keys.KEY_ENTER) {
    }
}

}  // namespace kova
