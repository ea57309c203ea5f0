/*
 * Follows one game's score from the deal to the solved banner: a tally counts moves and time, the
 * side panel shows them, and the end of the game becomes a history record. Either dealt or resumed
 * comes first, then tick and moved during play, and left or solved ends it. After solved, the
 * record waits for the optimum: refreshResult polls the solver, and bannerAnswered records the
 * game even if it has not come. Without keeping_ the tally still counts, but nothing is drawn or
 * recorded.
 */
#include "screens/score_run.h"

#include <algorithm>
#include <chrono>

#include "screens/score_panel.h"
#include "puzzle/board.h"
#include "puzzle/deal_code.h"

namespace kova {

namespace {

constexpr std::chrono::seconds kOptimumRefresh{1};  // while the solved banner waits for the optimum

bool solvedAsDealt(const Deal& deal) { return isSolved(deal.position, orderedDeal(deal.puzzle).position); }

}  // namespace

void ScoreRun::dealt(const Deal& deal, DealOrigin origin) {
    tally_->start(deal, origin, screen_.now());
    noteDealtSolved(deal);
    if (!keeping_) return;
    shown_.score.emplace();
    drawScore(screen_, shown(), *tally_, screen_.now());
    shownSeconds_ = 0;
}

void ScoreRun::resumed(const Deal& deal, DealOrigin origin, int moves, long long hints, ScoreTally::Duration played) {
    tally_->resume(deal, origin, moves, hints, played, screen_.now());
    noteDealtSolved(deal);
    if (!keeping_) return;
    shown_.score.emplace();
    drawScore(screen_, shown(), *tally_, screen_.now());
    // Starts from the time already played, so that tick draws again only when the second changes:
    // resumed at 83 s, it next draws at 84.
    shownSeconds_ = tally_->secondsAt(screen_.now());
}

Instant ScoreRun::deadline() const { return keeping_ ? keeping_->tally.nextSecond(screen_.now()) : kNoDeadline; }

void ScoreRun::tick() {
    if (!keeping_) return;
    const long long seconds = keeping_->tally.secondsAt(screen_.now());
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    drawScoreTime(screen_, shown(), seconds);
    // Asked at a change of second during play, while optimumAsked_ is still unset, so the solver
    // can get its tables ready before the solve. A deal dealt solved already has its optimum, 0.
    if (!optimumAsked_ && !dealtSolved_) askOptimum();
}

void ScoreRun::moved() {
    tally_->countMove();
    if (keeping_) drawScoreMoves(screen_, shown(), tally_->moves());
}

void ScoreRun::hinted() { tally_->countHint(); }

void ScoreRun::left() {
    if (!keeping_ || !keeping_->history || tally_->moves() == 0) return;
    tally_->stop(screen_.now());
    // Known at once for a deal at a distance, whose tables are there.
    if (!optimumSettled()) askOptimum();
    const PlayedGame game = endedGame(false);
    if (!game.code.empty()) keeping_->history->record(game);
}

void ScoreRun::solved() {
    if (!keeping_) return;
    ScoreTally& tally = keeping_->tally;
    // The clock stops before it is drawn and before endedGame reads it, so that the panel and the
    // record agree on the time.
    tally.stop(screen_.now());
    drawScoreTime(screen_, shown(), tally.secondsAt(screen_.now()));
    if (!optimumSettled()) askOptimum();
    // Fixes the moment of the solve and the time played; recordSolved later adds only the optimum,
    // so a solve just before midnight keeps its date when recorded after it.
    solvedGame_ = endedGame(true);
    if (optimumSettled()) {
        recordSolved();
        return;
    }
    // Its line waits for the optimum, and is written as it stands if the program is ended first.
    if (keeping_->history && !solvedGame_->code.empty()) keeping_->history->hold(*solvedGame_);
    drawResult();
}

Instant ScoreRun::resultDeadline() const {
    // Counted from the moment of the call, so the banner's wait has to ask again after each
    // refresh.
    return keeping_ && !optimumSettled() ? screen_.now() + kOptimumRefresh : kNoDeadline;
}

void ScoreRun::refreshResult() {
    if (!keeping_ || optimumSettled()) return;
    askOptimum();
    if (optimumSettled()) recordSolved();
}

// The optimum is looked for once more: the review may have got its tables ready meanwhile.
void ScoreRun::bannerAnswered(bool onScreen) {
    // The check of recorded_ keeps a game that solved or refreshResult has already recorded from
    // being recorded twice.
    if (!keeping_ || !solvedGame_ || recorded_) return;
    if (!optimumSettled()) askOptimum();
    recordSolved(onScreen);
}

void ScoreRun::share() {
    // The text is set only once recordSolved has drawn the result, and not for a deal dealt
    // solved; until then the key does nothing.
    if (!keeping_ || shown().sharedResult.empty()) return;
    drawSharedResult(screen_, shown(), shown().sharedResult);
    screen_.copyText(shown().sharedResult);
}

// A deal solved as it was dealt is 0 moves from the goal: nothing to ask.
void ScoreRun::noteDealtSolved(const Deal& deal) {
    dealtSolved_ = solvedAsDealt(deal);
    if (!dealtSolved_) return;
    optimumStatus_ = Hint::Status::Ready;
    optimum_ = 0;
}

// The deal's distance from the goal, from the hints' solver; a source not ready yet starts
// getting its tables ready.
void ScoreRun::askOptimum() {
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

PlayedGame ScoreRun::endedGame(bool solved) const {
    const ScoreTally& tally = *tally_;
    PlayedGame game;
    game.ended = keeping_->history ? keeping_->history->now() : systemWallClock();
    game.puzzle = tally.deal().puzzle;
    game.code = dealCode(tally.deal()).value_or("");
    game.origin = tally.origin();
    if (optimumStatus_ == Hint::Status::Ready) game.optimum = optimum_;
    game.moves = tally.moves();
    game.milliseconds = tally.playedAt(screen_.now()).count();
    game.hints = tally.hints();
    game.solved = solved;
    return game;
}

void ScoreRun::recordSolved(bool onScreen) {
    PlayedGame game = *solvedGame_;
    if (optimumStatus_ == Hint::Status::Ready) game.optimum = optimum_;
    recorded_ = true;
    HistoryKeeper* history = keeping_->history;
    if (history && !game.code.empty()) {
        const HistoryReading reading = history->record(game);
        const std::optional<ScoreBook> earlier = history->earlierResults();
        figures_ = figuresOf(reading.games, game.puzzle, rankingOf(game), earlier,
                             std::chrono::floor<std::chrono::days>(history->now()));
        if (onScreen) drawNotice();
    }
    // With the banner gone the game is still recorded above, but nothing is drawn and no text to
    // share is made.
    if (!onScreen) return;
    drawResult();
    if (dealtSolved_) return;
    const std::chrono::sys_days ended = std::chrono::floor<std::chrono::days>(game.ended);
    const bool day = game.origin == DealOrigin::Day;
    // A day's deal is shared under its own date, or the day of the solve if dayOfDeal gives none;
    // other deals use the day of the solve and carry no streak. Milliseconds are cut to whole
    // seconds: 83456 becomes 83, shown as 1:23.
    shown().sharedResult = sharedResultText({day ? dayOfDeal(game).value_or(ended) : ended, game.puzzle,
                                             static_cast<int>(game.moves), game.optimum, game.milliseconds / 1000,
                                             day && figures_ ? figures_->streak : std::nullopt});
    drawShareKey(screen_);
}

void ScoreRun::drawResult() {
    const Ranking ranking{keeping_->tally.origin(), keeping_->tally.origin() == DealOrigin::Distance ? optimum_ : 0};
    drawScoreResult(screen_, shown(), {keeping_->tally.moves(), optimumStatus_, optimum_, ranking, figures_, dealtSolved_});
}

void ScoreRun::drawNotice() {
    if (!keeping_->history->notice().empty()) drawScoreNotice(screen_, shown(), keeping_->history->notice());
}

}  // namespace kova
