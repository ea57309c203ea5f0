#include "screens/ordering_game.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "console/pointer_clicks.h"
#include "screens/game_input.h"
#include "screens/hint_panel.h"
#include "screens/review_screen.h"
#include "screens/score_panel.h"
#include "screens/score_run.h"
#include "screens/side_panel.h"
#include "console/screen_text.h"
#include "screens/game_screen.h"
#include "puzzle/solve_review.h"
#include "state/game_mode.h"

namespace kova {

namespace {

constexpr int kBannerColour = 31;  // bright white, blinking
constexpr std::chrono::milliseconds kHintRefresh{250};  // while the tables are being got ready
constexpr std::chrono::milliseconds kDealRefresh{100};  // while a deal's tables are being got ready

constexpr HotKey kHotKeys[] = {
    // TRANSLATORS: the rest of a hot key's word in the side panel, after its key letter
    // (A, then S) in column 60: at most 20 columns. The keys stay the same in every language.
    {13, "A", N_("nterior "), PcKey('A'), GameCommand::play(Action::StepBack)},
    {14, "S", N_("iguiente "), PcKey('S'), GameCommand::play(Action::StepForward)},
    {15, "ESC", "", kKeyEsc, kLeaveCommand},
};

// B: back to the last position still on an optimal line, with the score or hints on.
// TRANSLATORS: the rest of the word of the key B in the side panel (back to the last position
// on an optimal line), after the letter B in column 60: at most 20 columns.
constexpr HotKey kBackToGoodKey{17, "B", N_("uen camino "), PcKey('B'), GameCommand::play(Action::BackToGood)};

// R on the solved banner, with the score on: the review of the solve.
constexpr GameCommand kReviewCommand{GameCommand::Kind::Play, Action::None};
constexpr HotKey kReviewKey{kReviewKeyRow, "R", kReviewKeyRest, PcKey('R'), kReviewCommand};

// The solved banner's rows, at column kGameScreen.panelColumn - 3.
constexpr int kBannerTitleRow = 18;
constexpr int kBannerPromptRow = 20;
constexpr int kBannerKeyRow = 21;
constexpr int kBannerColumn = kGameScreen.panelColumn - 3;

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

// The hot keys of the panel: its own, P's when hints are on, B's with the score or hints.
std::vector<HotKey> panelHotKeys(bool hintsOn, bool backOn = false) {
    std::vector<HotKey> hotKeys(std::begin(kHotKeys), std::end(kHotKeys));
    if (hintsOn) hotKeys.push_back(kHintHotKey);
    if (backOn) hotKeys.push_back(kBackToGoodKey);
    return hotKeys;
}

void clearPanelRow(TextScreen& screen, int row) {
    screen.setColours(kPanelTextColour, kPanelBackground);
    screen.moveCursor(row, kGameScreen.panelColumn);
    screen.printText(std::string(21, ' '));
}

// The game screen of NUMEROS or COLORES while a game is played on it.
struct OrderingScreen {
    OrderingScreen(TextScreen& onScreen, Game& played, ScreenState& screenState, GameShown& shownBeside,
                   BoardLook boardLook, const OrderingSettings& settings)
        : screen(onScreen), game(played), state(screenState), shown(shownBeside), look(boardLook),
          score(onScreen, settings.score, settings.tally, shownBeside), hintsNow(settings.hintsNow),
          distances(settings.distances) {}

    TextScreen& screen;
    Game& game;
    ScreenState& state;
    GameShown& shown;
    BoardLook look;
    ScoreRun score;
    std::function<HintSource*()> hintsNow;
    HintSource* distances;
    GameInput input;
    bool hintPending = false;  // a hint's tables are being got ready
    bool backPending = false;  // B waits for the tables
    bool backShown = false;    // B is on the panel

    // B comes with the score, or with hints (also turned on in the middle of a game); it
    // stands on the panel while it counts.
    bool backOn() const { return distances && (score.on() || game.hasHints()); }
    void followBack() {
        if (backOn() == backShown) return;
        backShown = backOn();
        if (backShown) drawHotKeys(screen, std::span(&kBackToGoodKey, 1));
        else clearPanelRow(screen, kBackToGoodKey.row);
        backPending = false;
    }

    // B: back through the history to the last position on an optimal line from the deal, or a
    // beep when there is none to go back to; while the tables are got ready the hint rows say
    // so, and the step is taken once they are.
    void backToGood() {
        const GoodEntry good = lastGoodEntry(game, *distances);
        backPending = good.waiting.status == Hint::Status::Calculating;
        if (good.waiting.status != Hint::Status::Ready) {
            if (good.waiting.status == Hint::Status::Failed) screen.beep();
            drawHint(screen, shown, good.waiting);
            return;
        }
        if (shown.hint) clearHint(screen, shown);
        if (!good.entry) {
            screen.beep();
            return;
        }
        game.stepBackTo(*good.entry);
        hintPending = false;
        drawBoard(screen, game, look);
    }
    // Hints turned on or off in the middle of the game: the P key comes onto the panel, or
    // goes with the hint it showed. True when they were.
    bool followHints() {
        if (!hintsNow) return false;
        HintSource* const hints = hintsNow();
        if ((hints != nullptr) == game.hasHints()) return false;
        if (!hints) {
            clearHint(screen, shown);
            clearHintKey(screen);
        }
        game.setHintSource(hints);
        if (hints) drawHintKey(screen);
        hintPending = false;
        return true;
    }

    // Shows a hint, beeping when there is none to be had (`heard`: it was heard before).
    void showHint(const Hint& hint, bool heard = false) {
        if (hint.status == Hint::Status::Failed && !heard) screen.beep();
        drawHint(screen, shown, hint);
        hintPending = hint.status == Hint::Status::Calculating;
    }

    // Reads input until a command makes a move or is Leave, stepping through the history
    // with A and S on the way. While a hint is pending the panel is brought up to date
    // between commands, and the hint shown once it is there; with the score on, the time
    // shown each second.
    GameCommand handlePlayKeys() {
        bool hintsOn = game.hasHints();
        followBack();
        std::vector<HotKey> hotKeys = panelHotKeys(hintsOn, backShown);
        const GameInput::KeyCommands keyCommands = [&hotKeys](PcKey key) { return panelKeyCommand(hotKeys, key); };
        for (;;) {
            if (followHints()) {
                hintsOn = game.hasHints();
                followBack();
                hotKeys = panelHotKeys(hintsOn, backShown);
            }
            score.tick();  // also when commands come faster than the seconds
            const bool pending = hintPending || backPending;
            const Instant deadline = std::min(pending ? screen.now() + kHintRefresh : kNoDeadline, score.deadline());
            const std::optional<GameCommand> command = input.next(screen, keyCommands, hotKeys, deadline);
            if (!command) {
                if (hintPending) showHint(game.apply(Action::Hint).hint);
                else if (backPending) backToGood();
                continue;
            }
            if (command->kind == GameCommand::Kind::Leave) return *command;
            if (command->action == Action::BackToGood) {
                backToGood();
                continue;
            }
            if (command->action == Action::Hint) backPending = false;
            const ActionResult result = game.apply(command->action);
            if (result.outcome == Outcome::Hinted) {
                score.hinted();
                showHint(result.hint);
                continue;
            }
            beepFor(screen, result.outcome);
            if (changesPosition(result.outcome)) {
                if (hintsOn || shown.hint) clearHint(screen, shown);
                hintPending = false;
                backPending = false;
                drawBoard(screen, game, look);
            }
            if (endsWithMove(result.outcome)) {
                score.moved();
                return *command;
            }
        }
    }

    // The review is offered on the banner with the score on, for a game logged whole.
    bool reviewOffered() const { return score.on() && distances && !game.log().cut(); }

    void drawSolvedBanner() {
        shown.solved = true;
        if (reviewOffered()) {
            // The rows of a hint and of B are the banner's panel now.
            clearPanelRow(screen, kReviewKeyRow);
            drawHotKeys(screen, std::span(&kReviewKey, 1));
            shown.reviewOffered = true;
        }
        screen.setColours(kBannerColour, kPanelBackground);
        printAt(screen, kBannerTitleRow, kBannerColumn, screenText(kBannerTitle));
        screen.setFocus(kBannerTitleRow, kBannerColumn);
        screen.setColours(kPanelTextColour, kPanelBackground);
        printAt(screen, kBannerPromptRow, kBannerColumn, screenText(kBannerPrompt));
        printAt(screen, kBannerKeyRow, kBannerColumn, kBannerKey);
    }

    // Waits for Enter, or a click on the banner's texts, dropping everything else but, with
    // the score on, C (or a click on its word), which shares the result, and R when the
    // review is offered (or a click on its key); meanwhile the score's result is brought up
    // to date while its optimum is on its way. True for the review.
    bool waitForBannerAnswer() {
        const TextPlace prompt = placeOfText(kBannerPromptRow, kBannerColumn, screenText(kBannerPrompt));
        const TextPlace key = placeOfText(kBannerKeyRow, kBannerColumn, kBannerKey);
        const HotKey shareKey[] = {kShareHotKey};
        // A click that counts is pressed once the banner is there: the release of a click
        // or drag that made the last move, or a second click of a double click on the
        // board, is no answer.
        ClickTracker clicks;
        for (;;) {
            const Instant deadline = score.resultDeadline();
            const InputEvent event = deadline == kNoDeadline ? screen.waitForInput() : screen.waitForInputUntil(deadline);
            if (event.empty()) {
                score.refreshResult();
                continue;
            }
            if (event.kind == InputKind::Key && event.key == kKeyEnter) return false;
            const bool review = shown.reviewOffered;
            if (review && event.kind == InputKind::Key && event.key.upperCased() == kReviewKey.key) return true;
            if (event.kind == InputKind::Key && hotKeyCommand(shareKey, event.key)) score.share();
            const std::optional<PointerClick> click = clicks.take(event);
            if (click && clickedOn(*click, {prompt, key})) return false;
            if (review && click && hotKeyClicked(std::span(&kReviewKey, 1), *click)) return true;
            if (click && hotKeyClicked(shareKey, *click)) score.share();
        }
    }

    // The review of the game just solved, on a screen of its own; it leaves as the banner does.
    void review() {
        ReviewSettings settings{distances, score.playedSeconds(), score.optimum(), look};
        reviewSolve(screen, state, game.log(), settings);
    }

    // The key loop of the game on screen, until Esc or the solved banner's Enter. Only a
    // move can solve the puzzle: neither the dealt position nor a step through the history
    // is tested.
    void play() {
        while (handlePlayKeys() != kLeaveCommand) {
            if (game.isSolved()) {
                drawSolvedBanner();
                score.solved();
                // The review takes the screen: its game goes to the history after it, when the
                // optimum has had the longest to come.
                const bool reviewAsked = waitForBannerAnswer();
                if (reviewAsked) review();
                score.bannerAnswered(!reviewAsked);
                return;
            }
        }
        score.left();
    }
};

// A deal at a distance. Until the solver's tables are there the ordered cross stands on
// the board and the panel says how far they are, as for a hint; only Esc (or a click on
// ESC) counts meanwhile. False when the player left with it.
bool dealAtDistance(TextScreen& screen, Game& game, GameShown& shown, Puzzle puzzle, RandomSource& random,
                    const Dealing& dealing, BoardLook look) {
    // Input of its own: a drag on the board meanwhile moves nothing, now or later.
    GameInput input;
    const std::vector<HotKey> hotKeys = panelHotKeys(false);
    const GameInput::KeyCommands keyCommands = [&hotKeys](PcKey key) { return panelKeyCommand(hotKeys, key); };
    shown.waitingForDeal = true;
    for (;;) {
        const DistanceDeal deal = dealing.distances->dealAt(puzzle, dealing.distance, random);
        if (deal.status == Hint::Status::Ready) {
            game.start(deal.deal, FullHistoryRule::KeepMove);
            if (shown.hint) clearHint(screen, shown);
            shown.waitingForDeal = false;
            drawBoard(screen, game, look);
            return true;
        }
        drawHint(screen, shown, Hint{deal.status, 0, Action::None, deal.note});
        const bool waiting = deal.status == Hint::Status::Calculating;
        const std::optional<GameCommand> command =
            input.next(screen, keyCommands, hotKeys, waiting ? screen.now() + kDealRefresh : kNoDeadline);
        if (command && *command == kLeaveCommand) return false;
    }
}

// The screen of an ordering game of `puzzle`, before its board is drawn: its look, as the
// settings ask and the puzzle takes it.
GameShown& setUpOrderingScreen(TextScreen& screen, ScreenState& state, Puzzle puzzle,
                               const OrderingSettings& settings, BoardLook& look) {
    look = settings.look;
    look.groupMarks = look.groupMarks && puzzle == Puzzle::ColourGroups;  // numbers carry none
    setUpGameScreen(screen, look);
    return state.show(GameShown(orderingModeOf(puzzle)));
}

}  // namespace

void playOrderingGame(TextScreen& screen, Game& game, ScreenState& state, Puzzle puzzle, RandomSource& random,
                      const Dealing& dealing, const OrderingSettings& settings) {
    BoardLook look;
    GameShown& shown = setUpOrderingScreen(screen, state, puzzle, settings, look);
    const bool atDistance = !dealing.deal && dealing.distances && dealing.distance > 0;
    if (dealing.deal)
        game.start(*dealing.deal, FullHistoryRule::KeepMove);
    else
        game.start(atDistance ? orderedDeal(puzzle) : shuffledDeal(puzzle, random), FullHistoryRule::KeepMove);
    game.setHintSource(settings.hints);
    drawSidePanel(screen, puzzle);
    if (game.hasHints()) drawHintKey(screen);
    drawBoard(screen, game, look);
    if (atDistance && !dealAtDistance(screen, game, shown, puzzle, random, dealing, look)) return;
    OrderingScreen onScreen(screen, game, state, shown, look, settings);
    onScreen.score.dealt(game.deal(), dealing.deal ? dealing.origin : atDistance ? DealOrigin::Distance : DealOrigin::Random);
    onScreen.play();
}

void resumeOrderingGame(TextScreen& screen, Game& game, ScreenState& state, const KeptGame& kept,
                        const OrderingSettings& settings) {
    BoardLook look;
    GameShown& shown = setUpOrderingScreen(screen, state, puzzleOf(kept.shown.mode), settings, look);
    restoreGame(kept, game);
    game.setHintSource(settings.hints);
    drawSidePanel(screen, game.puzzle());
    if (game.hasHints()) drawHintKey(screen);
    drawBoard(screen, game, look);
    OrderingScreen onScreen(screen, game, state, shown, look, settings);
    onScreen.score.resumed(game.deal(), kept.origin, static_cast<int>(kept.movesMade), kept.hintsAsked,
                           ScoreTally::Duration{kept.playedMilliseconds});
    // A hint the rows showed is shown again, without the beep of a failed one: it was heard before.
    if (kept.shown.hint && game.hasHints()) onScreen.showHint(game.apply(Action::Hint).hint, true);
    onScreen.play();
}

}  // namespace kova
