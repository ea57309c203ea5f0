/*
 * Replays a play log into positions, then asks a hint source how far each lies from the goal and
 * for an optimal line to compare with. The constructor only replays; fill() does the asking and
 * may be called repeatedly, resuming from filled_ and the end of optimal_ when time or an unready
 * source stopped it. closer(), notCloser() and complete() judge by what is known so far.
 * lastGoodEntry() works apart from the review, on a game's own history.
 */
#include "puzzle/solve_review.h"

#include <algorithm>

#include "puzzle/board.h"
#include "puzzle/position_index.h"

namespace kova {

SolveReview::SolveReview(const PlayLog& log) : start_(log.from()) {
    Board position = start_.position;
    BarOffsets offsets = start_.offsets;
    moves_.push_back(Point{Action::None, stateFromBoard(position, offsets), std::nullopt, std::nullopt, std::nullopt});
    moves_.reserve(static_cast<std::size_t>(log.moves()) + 1);
    bool stepped = false;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const PlayLog::Change change = log.at(i);
        if (!change.counted) {
            applyMove(position, offsets, moveOperator(change.move));
            stepped = true;
            continue;
        }
        std::optional<CrossState> from;
        if (stepped) {
            const CrossState before = stateFromBoard(position, offsets);
            // Uncounted steps that cancel out leave the cross where the last counted move put it.
            // from then stays empty and closer() uses that move's distance, which saves a
            // question.
            if (before != moves_.back().position) from = before;
            stepped = false;
        }
        applyMove(position, offsets, moveOperator(change.move));
        moves_.push_back(Point{change.move, stateFromBoard(position, offsets), from, std::nullopt, std::nullopt});
    }
    // Step 0 is the start itself, so optimalSteps() begins at 0 and back() always has an element.
    optimal_.push_back(OptimalStep{Action::None, start_});
}

Deal SolveReview::dealOf(const CrossState& state) const {
    return Deal{start_.puzzle, boardOf(state), offsetsOf(state.offset)};
}

Deal SolveReview::positionAfter(int move) const { return dealOf(moves_[static_cast<std::size_t>(move)].position); }

// move must be at least 1, since move 0 has no predecessor. Going from 8 to 7 gives true; staying
// at 8 or rising to 9 gives false.
std::optional<bool> SolveReview::closer(int move) const {
    const Point& point = moves_[static_cast<std::size_t>(move)];
    const std::optional<int> before = point.from ? point.before : moves_[static_cast<std::size_t>(move - 1)].after;
    if (!before || !point.after) return std::nullopt;
    return *point.after < *before;
}

int SolveReview::notCloser() const {
    int count = 0;
    // An unknown result does not compare equal to false, so moves still lacking a distance are
    // left out.
    for (int move = 1; move <= moves(); ++move) count += closer(move) == false ? 1 : 0;
    return count;
}

bool SolveReview::complete() const {
    return filled_ == moves_.size() && optimum() && (optimalSteps() == *optimum() || optimalGivenUp_);
}

std::optional<Hint> SolveReview::ask(HintSource& distances, const Deal& position) {
    Hint hint = distances.hintFor(position.puzzle, position.position, position.offsets);
    if (hint.status == Hint::Status::Ready) return hint;
    waiting_ = std::move(hint);
    return std::nullopt;
}

bool SolveReview::fill(HintSource& distances, const std::function<bool()>& timeUp) {
    waiting_ = Hint{Hint::Status::Ready, 0, Action::None, {}};
    bool changed = false;
    while (filled_ < moves_.size()) {
        Point& point = moves_[filled_];
        // An earlier call may have stopped between this point's two questions; an answer already
        // held is not asked for again.
        if (!point.after) {
            const std::optional<Hint> hint = ask(distances, dealOf(point.position));
            if (!hint) return changed;
            point.after = hint->distance;
            if (filled_ == 0) nextOptimal_ = hint->move;  // the start's: the optimal line's first move
            changed = true;
        }
        if (point.from && !point.before) {
            const std::optional<Hint> hint = ask(distances, dealOf(*point.from));
            if (!hint) return changed;
            point.before = hint->distance;
            changed = true;
        }
        ++filled_;
        // Checked only after a point is finished, so a call with no time left still makes progress
        // if the source answers.
        if (timeUp()) return changed;
    }
    // The optimal line, a step at a time: each position's answer gives the move after it.
    while (optimum() && optimalSteps() < *optimum() && !optimalGivenUp_) {
        // The first step uses the move from the start's own answer; each later step asks at the
        // line's last position. An optimum of 3 thus takes two more questions.
        if (nextOptimal_ == Action::None) {
            const std::optional<Hint> hint = ask(distances, optimal_.back().position);
            if (!hint) return changed;
            if (hint->move == Action::None) {  // a source that gives no moves: no line
                optimalGivenUp_ = true;
                return changed;
            }
            nextOptimal_ = hint->move;
        }
        Deal next = optimal_.back().position;
        applyMove(next.position, next.offsets, moveOperator(nextOptimal_));
        optimal_.push_back(OptimalStep{nextOptimal_, next});
        nextOptimal_ = Action::None;
        changed = true;
        if (timeUp()) return changed;
    }
    return changed;
}

GoodEntry lastGoodEntry(const Game& game, HintSource& distances) {
    const MoveHistory& history = game.history();
    const Deal& deal = game.deal();
    // A history that restarted lies hundreds of moves from the deal, far off any optimal line.
    if (history.entry(0).position() != deal.position || history.entry(0).offsets() != deal.offsets) return {};
    const Hint dealt = distances.hintFor(deal.puzzle, deal.position, deal.offsets);
    if (dealt.status != Hint::Status::Ready) return {dealt, std::nullopt};
    int good = 0;
    for (int entry = 1; entry <= history.current() && entry <= dealt.distance; ++entry) {
        const Snapshot& snapshot = history.entry(entry);
        const Hint hint = distances.hintFor(deal.puzzle, snapshot.position(), snapshot.offsets());
        if (hint.status != Hint::Status::Ready) return {hint, std::nullopt};
        // With a deal 10 from the goal, entry 3 must be at distance 7. One move gains at most one,
        // so once an entry falls behind no later one can catch up.
        if (hint.distance != dealt.distance - entry) break;
        good = entry;
    }
    // Entry 0 is good without being asked, so a wrong first move leads back to it.
    if (good >= history.current()) return {};
    return {Hint{Hint::Status::Ready, 0, Action::None, {}}, good};
}

}  // namespace kova
