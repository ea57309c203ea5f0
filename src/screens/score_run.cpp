#include "screens/score_run.h"

#include <algorithm>
#include <chrono>

#include "screens/score_panel.h"
#include "puzzle/board.h"

namespace kova {

namespace {

constexpr std::chrono::seconds kOptimumRefresh{1};  // while the solved banner waits for the optimum

bool solvedAsDealt(const Deal& deal) { return isSolved(deal.position, orderedDeal(deal.puzzle).position); }

}  // namespace

void ScoreRun::dealt(const Deal& deal) {
    tally_->start(deal, screen_.now());
    dealtSolved_ = solvedAsDealt(deal);
    if (!keeping_) return;
    shown_.score.emplace();
    drawScore(screen_, shown(), *tally_, screen_.now());
    shownSeconds_ = 0;
}

void ScoreRun::resumed(const Deal& deal, int moves, ScoreTally::Duration played) {
    tally_->resume(deal, moves, played, screen_.now());
    dealtSolved_ = solvedAsDealt(deal);
    if (!keeping_) return;
    shown_.score.emplace();
    drawScore(screen_, shown(), *tally_, screen_.now());
    shownSeconds_ = tally_->secondsAt(screen_.now());
}

Instant ScoreRun::deadline() const { return keeping_ ? keeping_->tally.nextSecond(screen_.now()) : kNoDeadline; }

void ScoreRun::tick() {
    if (!keeping_) return;
    const long long seconds = keeping_->tally.secondsAt(screen_.now());
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    drawScoreTime(screen_, shown(), seconds);
    if (!optimumAsked_ && !dealtSolved_) askOptimum();
}

void ScoreRun::moved() {
    tally_->countMove();
    if (keeping_) drawScoreMoves(screen_, shown(), tally_->moves());
}

void ScoreRun::solved() {
    if (!keeping_) return;
    ScoreTally& tally = keeping_->tally;
    tally.stop(screen_.now());
    drawScoreTime(screen_, shown(), tally.secondsAt(screen_.now()));
    if (dealtSolved_) {
        optimumStatus_ = Hint::Status::Ready;
        optimum_ = 0;
        drawResult();
        return;
    }
    if (optimumStatus_ == Hint::Status::Calculating) askOptimum();
    if (keeping_->best) {
        best_ = keeping_->best->recordSolved(tally.deal().puzzle, tally.secondsAt(screen_.now()));
        if (optimumStatus_ == Hint::Status::Ready) recordExtra();
        drawNotice();
    }
    drawResult();
}

Instant ScoreRun::resultDeadline() const {
    return keeping_ && optimumStatus_ == Hint::Status::Calculating ? screen_.now() + kOptimumRefresh : kNoDeadline;
}

void ScoreRun::refreshResult() {
    if (!keeping_ || optimumStatus_ != Hint::Status::Calculating) return;
    askOptimum();
    if (optimumStatus_ == Hint::Status::Calculating) return;
    if (optimumStatus_ == Hint::Status::Ready && keeping_->best) {
        recordExtra();
        drawNotice();
    }
    drawResult();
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

long long ScoreRun::extra() const { return std::max(0, keeping_->tally.moves() - optimum_); }

void ScoreRun::recordExtra() {
    // Only for a game that was counted.
    if (best_) best_ = keeping_->best->recordExtra(keeping_->tally.deal().puzzle, extra());
}

void ScoreRun::drawResult() {
    drawScoreResult(screen_, shown(), {keeping_->tally.moves(), optimumStatus_, optimum_, best_, dealtSolved_});
}

void ScoreRun::drawNotice() {
    if (!keeping_->best->notice().empty()) drawScoreNotice(screen_, shown(), keeping_->best->notice());
}

}  // namespace kova
