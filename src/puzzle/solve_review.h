#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/deal.h"
#include "puzzle/game.h"
#include "puzzle/hints.h"
#include "puzzle/play_log.h"
#include "puzzle/position_index.h"

namespace kova {

// The review of a solve: the position after every move of a game from its start, how far
// each lay from the goal (asked of a HintSource, as the answers come), the moves that did
// not bring the cross closer, and an optimal line from the start for comparison. Move k
// (1..moves()) is the k-th move of the log; move 0 is the start. A step through the history
// between two moves changes the position a move is made from, never the count.
class SolveReview {
public:
    explicit SolveReview(const PlayLog& log);

    Puzzle puzzle() const { return start_.puzzle; }
    int moves() const { return static_cast<int>(moves_.size()) - 1; }
    // The position after move k, and the move itself (Action::None for move 0).
    Deal positionAfter(int move) const;
    Action moveAt(int move) const { return moves_[static_cast<std::size_t>(move)].move; }
    // How far the goal is after move k, once known.
    std::optional<int> distanceAfter(int move) const { return moves_[static_cast<std::size_t>(move)].after; }
    // Whether move k (1..moves()) brought the cross closer to the goal than the position it
    // was made from, once both distances are known.
    std::optional<bool> closer(int move) const;
    // The start's distance: the fewest moves that solve it.
    std::optional<int> optimum() const { return distanceAfter(0); }
    // The moves known not to have brought the cross closer.
    int notCloser() const;

    // An optimal line from the start: its steps known so far (the whole line is optimum()
    // long), the position after step j (0: the start) and the move of step j (1..).
    int optimalSteps() const { return static_cast<int>(optimal_.size()) - 1; }
    Deal optimalPosition(int step) const { return optimal_[static_cast<std::size_t>(step)].position; }
    Action optimalMove(int step) const { return optimal_[static_cast<std::size_t>(step)].move; }

    // Whether every distance and the whole optimal line are known.
    bool complete() const;
    // What keeps the rest from being known: Calculating while the source gets its tables
    // ready (with its note), Failed when it has none (with why); Ready when nothing does.
    const Hint& waiting() const { return waiting_; }

    // Asks `distances` for what is still missing, in order (the start first, then the moves,
    // then the optimal line), until it is all known, the source is not ready, or `timeUp`
    // says so; never waits for the source. True when anything new became known.
    bool fill(HintSource& distances, const std::function<bool()>& timeUp);

private:
    struct Point {
        Action move = Action::None;      // the move that led here
        CrossState position{};           // after it
        std::optional<CrossState> from;  // where it was made from, when steps came between
        std::optional<int> after;        // distances of `position` and of `from`
        std::optional<int> before;
    };
    struct OptimalStep {
        Action move = Action::None;
        Deal position;
    };

    // The answer for `position`, or nullopt (with waiting_ set) when the source has none yet.
    std::optional<Hint> ask(HintSource& distances, const Deal& position);
    Deal dealOf(const CrossState& state) const;

    Deal start_;
    std::vector<Point> moves_;
    std::vector<OptimalStep> optimal_;
    Action nextOptimal_ = Action::None;  // the move after the last optimal step known
    bool optimalGivenUp_ = false;        // the source gives distances without moves
    std::size_t filled_ = 0;             // moves_ before this have their distances
    Hint waiting_{Hint::Status::Ready, 0, Action::None, {}};
};

// The entry that B steps back to: the latest entry at or below the one on screen that is
// still on an optimal line from the deal, that is reached in k moves of the history and k
// fewer from the goal than the deal (those entries run from entry 0 without a gap, so at most
// the deal's optimum + 1 are asked). None when the entry on screen is such an entry, or
// when none is (a history that restarted no longer starts at the deal). Not Ready while the
// source has no answer yet: `waiting` says why.
struct GoodEntry {
    Hint waiting{Hint::Status::Ready, 0, Action::None, {}};
    std::optional<int> entry;
};
GoodEntry lastGoodEntry(const Game& game, HintSource& distances);

}  // namespace kova
