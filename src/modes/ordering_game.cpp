#include "modes/ordering_game.h"

#include <algorithm>
#include <vector>

#include "console/pointer_clicks.h"
#include "modes/hint_panel.h"
#include "modes/score_panel.h"
#include "modes/side_panel.h"
#include "ui/game_screen.h"

namespace kova {

namespace {

constexpr int kBannerColour = 31;  // bright white, blinking
constexpr std::chrono::milliseconds kHintRefresh{250};  // while the tables are being got ready
constexpr std::chrono::seconds kOptimumRefresh{1};       // while the solved banner waits for the optimum

constexpr HotKey kHotKeys[] = {
    {13, "A", "nterior ", GameCommand::play(Action::StepBack)},
    {14, "S", "iguiente ", GameCommand::play(Action::StepForward)},
    {15, "ESC", "", kLeaveCommand},
};

// The solved banner's texts, at column kGameScreen.panelColumn - 3.
constexpr int kBannerTitleRow = 18;
constexpr int kBannerPromptRow = 20;
constexpr int kBannerKeyRow = 21;
constexpr std::string_view kBannerPrompt = "     Pulsa";
constexpr std::string_view kBannerKey = "  R E T U R N ";

void drawSidePanel(TextScreen& screen, Puzzle puzzle) {
    const int column = kGameScreen.panelColumn;
    screen.setColours(kPanelTitleColour, kPanelBackground);
    printAt(screen, 6, column, "K O V A");
    screen.setColours(kHotKeyColour, kPanelBackground);
    printAt(screen, 7, column, "ordenar");
    printAt(screen, 8, column, puzzle == Puzzle::ColourGroups ? "COLORES" : "NUMEROS");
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

// The score of one game on the panel (--marcador), or nothing when it is off: the moves
// and the time while playing, the result once solved.
class ScoreRun {
public:
    ScoreRun(TextScreen& screen, ScoreKeeping* keeping) : screen_(screen), keeping_(keeping) {}

    // The game has been dealt: the clock starts.
    void dealt(const Deal& deal) {
        if (!keeping_) return;
        keeping_->tally.start(deal, screen_.now());
        drawScore(screen_, keeping_->tally, screen_.now());
        shownSeconds_ = 0;
    }

    // When the time shown changes next; kNoDeadline when nothing is shown.
    Instant deadline() const { return keeping_ ? keeping_->tally.nextSecond(screen_.now()) : kNoDeadline; }

    // Between commands: the time, when its whole seconds changed. At the first second the
    // deal's optimum is asked for, which starts getting its tables ready (or, where that
    // takes long, works it out), once the game is on the screen.
    void tick() {
        if (!keeping_) return;
        const long long seconds = keeping_->tally.secondsAt(screen_.now());
        if (seconds == shownSeconds_) return;
        shownSeconds_ = seconds;
        drawScoreTime(screen_, seconds);
        if (!optimumAsked_) askOptimum();
    }

    void moved() {
        if (!keeping_) return;
        keeping_->tally.countMove();
        drawScoreMoves(screen_, keeping_->tally.moves());
    }

    // A move solved the puzzle: the clock stops, the game counts in the best results, and
    // the result goes beside the banner.
    void solved() {
        if (!keeping_) return;
        ScoreTally& tally = keeping_->tally;
        tally.stop(screen_.now());
        drawScoreTime(screen_, tally.secondsAt(screen_.now()));
        if (optimumStatus_ == Hint::Status::Calculating) askOptimum();
        if (keeping_->best) {
            best_ = keeping_->best->recordSolved(tally.deal().puzzle, tally.secondsAt(screen_.now()));
            if (optimumStatus_ == Hint::Status::Ready) best_ = keeping_->best->recordExtra(tally.deal().puzzle, extra());
            if (!keeping_->best->notice().empty()) drawScoreNotice(screen_, keeping_->best->notice());
        }
        drawResult();
    }

    // While the solved banner waits: when to look for the optimum again, or kNoDeadline.
    Instant resultDeadline() const {
        return keeping_ && optimumStatus_ == Hint::Status::Calculating ? screen_.now() + kOptimumRefresh : kNoDeadline;
    }

    // Looks for the optimum again and shows it once it has come.
    void refreshResult() {
        if (!keeping_ || optimumStatus_ != Hint::Status::Calculating) return;
        askOptimum();
        if (optimumStatus_ == Hint::Status::Calculating) return;
        if (optimumStatus_ == Hint::Status::Ready && keeping_->best) {
            best_ = keeping_->best->recordExtra(keeping_->tally.deal().puzzle, extra());
            if (!keeping_->best->notice().empty()) drawScoreNotice(screen_, keeping_->best->notice());
        }
        drawResult();
    }

private:
    // The deal's distance from the goal, from the hints' solver; a source not ready yet
    // starts getting its tables ready.
    void askOptimum() {
        optimumAsked_ = true;
        if (!keeping_->optimum) {
            optimumStatus_ = Hint::Status::Failed;
            return;
        }
        const Deal& deal = keeping_->tally.deal();
        const Hint hint = keeping_->optimum->hintFor(deal.puzzle, deal.position, deal.offsets);
        optimumStatus_ = hint.status;
        optimum_ = hint.distance;
    }

    long long extra() const { return std::max(0, keeping_->tally.moves() - optimum_); }

    void drawResult() {
        drawScoreResult(screen_, {keeping_->tally.moves(), optimumStatus_, optimum_, best_});
    }

    TextScreen& screen_;
    ScoreKeeping* keeping_;
    long long shownSeconds_ = 0;
    bool optimumAsked_ = false;
    Hint::Status optimumStatus_ = Hint::Status::Calculating;
    int optimum_ = 0;
    std::optional<BestResults> best_;
};

// Input, as handlePlayKeys reads it. While `hintPending` (a hint's tables are being got
// ready) the panel is brought up to date between commands, and the hint shown once it is
// there; with the score on, the time shown each second.
GameCommand handlePlayKeys(TextScreen& screen, Game& game, GameInput& input, bool& hintPending, ScoreRun& score) {
    const bool hintsOn = game.hasHints();
    const std::vector<HotKey> hotKeys = panelHotKeys(hintsOn);
    const GameInput::KeyCommands keyCommands = [hintsOn](PcKey key) { return orderingCommand(key, hintsOn); };
    for (;;) {
        score.tick();  // also when commands come faster than the seconds
        const Instant deadline = std::min(hintPending ? screen.now() + kHintRefresh : kNoDeadline, score.deadline());
        const std::optional<GameCommand> command = input.next(screen, keyCommands, hotKeys, deadline);
        if (!command) {
            if (hintPending) hintPending = showHint(screen, game.apply(Action::Hint).hint);
            continue;
        }
        if (command->kind == GameCommand::Kind::Leave) return *command;
        const ActionResult result = game.apply(command->action);
        if (result.outcome == Outcome::Hinted) {
            hintPending = showHint(screen, result.hint);
            continue;
        }
        beepFor(screen, result.outcome);
        if (changesPosition(result.outcome)) {
            if (hintsOn) clearHint(screen);
            hintPending = false;
            drawBoard(screen, game);
        }
        if (endsWithMove(result.outcome)) {
            score.moved();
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
        return holds(kBannerPromptRow, kBannerPrompt) || holds(kBannerKeyRow, kBannerKey);
    };
    return onText(click.pressRow, click.pressColumn) && onText(click.row, click.column);
}

void drawSolvedBanner(TextScreen& screen) {
    const int column = kGameScreen.panelColumn - 3;
    screen.setColours(kBannerColour, kPanelBackground);
    printAt(screen, kBannerTitleRow, column, "R E S U E L T O");
    screen.setColours(kPanelTextColour, kPanelBackground);
    printAt(screen, kBannerPromptRow, column, kBannerPrompt);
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

}  // namespace

void playOrderingGame(TextScreen& screen, Game& game, Puzzle puzzle, RandomSource& random, HintSource* hints,
                      ScoreKeeping* score) {
    setUpGameScreen(screen);
    const Deal deal = shuffledDeal(puzzle, random);
    game.start(deal, FullHistoryRule::KeepMove);
    game.setHintSource(hints);
    drawSidePanel(screen, puzzle);
    if (game.hasHints()) drawHintKey(screen);
    drawBoard(screen, game);
    ScoreRun scoreRun(screen, score);
    scoreRun.dealt(deal);

    // Only a move can solve the puzzle: neither the dealt position nor a step through the
    // history is tested.
    GameInput input;
    bool hintPending = false;
    while (handlePlayKeys(screen, game, input, hintPending, scoreRun) != kLeaveCommand) {
        if (game.isSolved()) {
            drawSolvedBanner(screen);
            scoreRun.solved();
            waitForBannerAnswer(screen, scoreRun);
            return;
        }
    }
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
    return handlePlayKeys(screen, game, input, hintPending, noScore);
}

void showSolvedBanner(TextScreen& screen) {
    drawSolvedBanner(screen);
    ScoreRun noScore(screen, nullptr);
    waitForBannerAnswer(screen, noScore);
}

}  // namespace kova
