#include "modes/ordering_game.h"

#include <algorithm>
#include <vector>

#include "console/pointer_clicks.h"
#include "modes/hint_panel.h"
#include "modes/score_run.h"
#include "modes/kept_game.h"
#include "modes/side_panel.h"
#include "console/screen_text.h"
#include "ui/game_screen.h"
#include "ui/main_menu.h"

namespace kova {

namespace {

constexpr int kBannerColour = 31;  // bright white, blinking
constexpr std::chrono::milliseconds kHintRefresh{250};  // while the tables are being got ready
constexpr std::chrono::milliseconds kDealRefresh{100};  // while a deal's tables are being got ready

constexpr HotKey kHotKeys[] = {
    // TRANSLATORS: the rest of a hot key's word in the side panel, after its key letter
    // (A, then S) in column 60: at most 20 columns. The keys stay the same in every language.
    {13, "A", N_("nterior "), GameCommand::play(Action::StepBack)},
    {14, "S", N_("iguiente "), GameCommand::play(Action::StepForward)},
    {15, "ESC", "", kLeaveCommand},
};

// The solved banner's texts, at column kGameScreen.panelColumn - 3.
constexpr int kBannerTitleRow = 18;
constexpr int kBannerPromptRow = 20;
constexpr int kBannerKeyRow = 21;
// TRANSLATORS: the solved banner, row 20 from column 57, above "  R E T U R N ": at most 24
// columns.
constexpr std::string_view kBannerPrompt = N_("     Pulsa");
constexpr std::string_view kBannerKey = "  R E T U R N ";

void drawSidePanel(TextScreen& screen, Puzzle puzzle) {
    const int column = kGameScreen.panelColumn;
    screen.setColours(kPanelTitleColour, kPanelBackground);
    printAt(screen, 6, column, "K O V A");
    screen.setColours(kHotKeyColour, kPanelBackground);
    // TRANSLATORS: the side panel, row 7 from column 60: at most 21 columns.
    printAt(screen, 7, column, screenText("ordenar"));
    // TRANSLATORS: the side panel, row 8 from column 60: at most 21 columns.
    printAt(screen, 8, column, puzzle == Puzzle::ColourGroups ? screenText("COLORES") : screenText("NUMEROS"));
    drawHotKeys(screen, kHotKeys);
}

// The hot keys a click acts on: the panel's, and P's when hints are on.
std::vector<HotKey> panelHotKeys(bool hintsOn) {
    std::vector<HotKey> hotKeys(std::begin(kHotKeys), std::end(kHotKeys));
    if (hintsOn) hotKeys.push_back(kHintHotKey);
    return hotKeys;
}

// Shows a hint; true while its tables are still being got ready.
bool showHint(TextScreen& screen, const Hint& hint) {
    if (hint.status == Hint::Status::Failed) screen.beep();
    drawHint(screen, hint);
    return hint.status == Hint::Status::Calculating;
}

// Hints turned on or off in the middle of the game: the P key comes onto the panel, or
// goes with the hint it showed.
void switchHints(TextScreen& screen, Game& game, HintSource* hints) {
    if (!hints) {
        clearHint(screen);
        clearHintKey(screen);
    }
    game.setHintSource(hints);
    if (hints) drawHintKey(screen);
}

// Input, as handlePlayKeys reads it. While `hintPending` (a hint's tables are being got
// ready) the panel is brought up to date between commands, and the hint shown once it is
// there; with the score on, the time shown each second. `keeper`, when given, is told what
// the panel shows. With `hintsNow`, hints turned on or off meanwhile count at once.
GameCommand handlePlayKeys(TextScreen& screen, Game& game, GameInput& input, bool& hintPending, BoardLook look,
                           ScoreRun& score, GameKeeper* keeper = nullptr, const HintsNow& hintsNow = {}) {
    const auto noteHint = [keeper](bool shown) {
        if (keeper) keeper->setHintShown(shown);
    };
    const auto noteScore = [&] {
        if (keeper && score.tally()) keeper->setScore(score.tally()->moves(), score.tally()->playedAt(screen.now()).count());
    };
    bool hintsOn = game.hasHints();
    std::vector<HotKey> hotKeys = panelHotKeys(hintsOn);
    const GameInput::KeyCommands keyCommands = [&hintsOn](PcKey key) { return orderingCommand(key, hintsOn); };
    for (;;) {
        if (hintsNow && (hintsNow() != nullptr) != hintsOn) {
            switchHints(screen, game, hintsNow());
            hintsOn = game.hasHints();
            hotKeys = panelHotKeys(hintsOn);
            hintPending = false;
            noteHint(false);
        }
        score.tick();  // also when commands come faster than the seconds
        const Instant deadline = std::min(hintPending ? screen.now() + kHintRefresh : kNoDeadline, score.deadline());
        const std::optional<GameCommand> command = input.next(screen, keyCommands, hotKeys, deadline);
        if (!command) {
            if (hintPending) {
                hintPending = showHint(screen, game.apply(Action::Hint).hint);
                noteHint(true);
            }
            noteScore();
            continue;
        }
        if (command->kind == GameCommand::Kind::Leave) return *command;
        const ActionResult result = game.apply(command->action);
        if (result.outcome == Outcome::Hinted) {
            noteHint(true);
            hintPending = showHint(screen, result.hint);
            continue;
        }
        if (changesPosition(result.outcome)) noteHint(false);
        beepFor(screen, result.outcome);
        if (changesPosition(result.outcome)) {
            if (hintsOn) clearHint(screen);
            hintPending = false;
            drawBoard(screen, game, look);
        }
        if (endsWithMove(result.outcome)) {
            score.moved();
            noteScore();
            return *command;
        }
    }
}

// Whether a click was pressed and released on the banner's "Pulsa" or "R E T U R N".
bool onBannerText(const PointerClick& click) {
    const auto onText = [](int row, int column) {
        const auto holds = [&](int textRow, std::string_view text) {
            const int first = kGameScreen.panelColumn - 3 + static_cast<int>(text.find_first_not_of(' '));
            const int last = kGameScreen.panelColumn - 3 + static_cast<int>(text.find_last_not_of(' '));
            return row == textRow && column >= first && column <= last;
        };
        return holds(kBannerPromptRow, screenText(kBannerPrompt)) || holds(kBannerKeyRow, kBannerKey);
    };
    return onText(click.pressRow, click.pressColumn) && onText(click.row, click.column);
}

void drawSolvedBanner(TextScreen& screen) {
    const int column = kGameScreen.panelColumn - 3;
    screen.setColours(kBannerColour, kPanelBackground);
    // TRANSLATORS: the blinking solved banner, row 18 from column 57: at most 24 columns.
    printAt(screen, kBannerTitleRow, column, screenText("R E S U E L T O"));
    screen.setFocus(kBannerTitleRow, column);
    screen.setColours(kPanelTextColour, kPanelBackground);
    printAt(screen, kBannerPromptRow, column, screenText(kBannerPrompt));
    printAt(screen, kBannerKeyRow, column, kBannerKey);
}

// Waits for Enter, or a click on the banner's texts, dropping everything else; meanwhile the
// score's result is brought up to date while its optimum is on its way.
void waitForBannerAnswer(TextScreen& screen, ScoreRun& score) {
    // A click that counts is pressed once the banner is there: the release of a click or
    // drag that made the last move, or a second click of a double click on the board, is
    // no answer.
    ClickTracker clicks;
    for (;;) {
        const Instant deadline = score.resultDeadline();
        const InputEvent input = deadline == kNoDeadline ? screen.waitForInput() : screen.waitForInputUntil(deadline);
        if (input.empty()) {
            score.refreshResult();
            continue;
        }
        if (input.kind == InputKind::Key && input.key == kKeyEnter) return;
        if (const auto click = clicks.take(input); click && onBannerText(*click)) return;
    }
}

// A deal at a distance. Until the solver's tables are there the ordered cross stands on
// the board and the panel says how far they are, as for a hint; only Esc (or a click on
// ESC) counts meanwhile. False when the player left with it.
bool dealAtDistance(TextScreen& screen, Game& game, Puzzle puzzle, RandomSource& random, const Dealing& dealing,
                    BoardLook look) {
    // Input of its own: a drag on the board meanwhile moves nothing, now or later.
    GameInput input;
    const std::vector<HotKey> hotKeys = panelHotKeys(false);
    const GameInput::KeyCommands keyCommands = [](PcKey key) { return orderingCommand(key); };
    bool noted = false;
    for (;;) {
        const DistanceDeal deal = dealing.distances->dealAt(puzzle, dealing.distance, random);
        if (deal.status == Hint::Status::Ready) {
            game.start(deal.deal, FullHistoryRule::KeepMove);
            if (noted) clearHint(screen);
            drawBoard(screen, game, look);
            return true;
        }
        drawHint(screen, Hint{deal.status, 0, Action::None, deal.note});
        noted = true;
        const bool waiting = deal.status == Hint::Status::Calculating;
        const std::optional<GameCommand> command =
            input.next(screen, keyCommands, hotKeys, waiting ? screen.now() + kDealRefresh : kNoDeadline);
        if (command && *command == kLeaveCommand) return false;
    }
}

// The key loop of the game on screen, until Esc or the solved banner's Enter. A game taken
// up again shows its hint again when the hint rows showed one.
void playDealtGame(TextScreen& screen, Game& game, BoardLook look, GameKeeper* keeper, bool hintShown,
                   ScoreRun& scoreRun, const HintsNow& hintsNow) {
    GameOnScreen onScreen(keeper, game.puzzle() == Puzzle::ColourGroups ? kModeColores : kModeNumeros, game);
    bool hintPending = false;
    if (hintShown && game.hasHints()) {
        const Hint hint = game.apply(Action::Hint).hint;
        drawHint(screen, hint);  // without the beep of a failed hint: it was heard before
        hintPending = hint.status == Hint::Status::Calculating;
        if (keeper) keeper->setHintShown(true);
    }
    // Only a move can solve the puzzle: neither the dealt position nor a step through the
    // history is tested.
    GameInput input;
    while (handlePlayKeys(screen, game, input, hintPending, look, scoreRun, onScreen.keeper(), hintsNow) != kLeaveCommand) {
        if (game.isSolved()) {
            onScreen.end();  // a solved game is not kept
            drawSolvedBanner(screen);
            scoreRun.solved();
            waitForBannerAnswer(screen, scoreRun);
            return;
        }
    }
}

}  // namespace

void playOrderingGame(TextScreen& screen, Game& game, Puzzle puzzle, RandomSource& random, HintSource* hints,
                      const Dealing& dealing, BoardLook look, GameKeeper* keeper, ScoreKeeping* score,
                      const HintsNow& hintsNow) {
    look.groupMarks = look.groupMarks && puzzle == Puzzle::ColourGroups;  // numbers carry none
    setUpGameScreen(screen, look);
    const bool atDistance = !dealing.deal && dealing.distances && dealing.distance > 0;
    if (dealing.deal)
        game.start(*dealing.deal, FullHistoryRule::KeepMove);
    else
        game.start(atDistance ? orderedDeal(puzzle) : shuffledDeal(puzzle, random), FullHistoryRule::KeepMove);
    game.setHintSource(hints);
    drawSidePanel(screen, puzzle);
    if (game.hasHints()) drawHintKey(screen);
    drawBoard(screen, game, look);
    if (atDistance && !dealAtDistance(screen, game, puzzle, random, dealing, look)) return;
    ScoreRun scoreRun(screen, score);
    scoreRun.dealt(game.deal());
    playDealtGame(screen, game, look, keeper, false, scoreRun, hintsNow);
}

void resumeOrderingGame(TextScreen& screen, Game& game, const KeptGame& kept, HintSource* hints, BoardLook look,
                        GameKeeper* keeper, ScoreKeeping* score, const HintsNow& hintsNow) {
    look.groupMarks = look.groupMarks && kept.mode == kModeColores;
    setUpGameScreen(screen, look);
    restoreGame(kept, game);
    game.setHintSource(hints);
    drawSidePanel(screen, game.puzzle());
    if (game.hasHints()) drawHintKey(screen);
    drawBoard(screen, game, look);
    ScoreRun scoreRun(screen, score);
    scoreRun.resumed(game.deal(), static_cast<int>(kept.movesMade), ScoreTally::Duration{kept.playedMilliseconds});
    playDealtGame(screen, game, look, keeper, kept.hintShown, scoreRun, hintsNow);
}

GameCommand orderingCommand(PcKey key, bool hintsOn) {
    const PcKey upper = key.upperCased();
    if (upper == 'A') return GameCommand::play(Action::StepBack);
    if (upper == 'P' && hintsOn) return GameCommand::play(Action::Hint);
    if (upper == 'S') return GameCommand::play(Action::StepForward);
    if (upper == kKeyEsc) return kLeaveCommand;
    const Action move = arrowAction(upper);
    return move == Action::None ? kIgnoreCommand : GameCommand::play(move);
}

GameCommand handlePlayKeys(TextScreen& screen, Game& game, GameInput& input) {
    bool hintPending = false;
    ScoreRun noScore(screen, nullptr);
    return handlePlayKeys(screen, game, input, hintPending, {}, noScore);
}

void showSolvedBanner(TextScreen& screen) {
    drawSolvedBanner(screen);
    ScoreRun noScore(screen, nullptr);
    waitForBannerAnswer(screen, noScore);
}

}  // namespace kova
