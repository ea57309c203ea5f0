/*
 * Runs a game in progress by keeping the position, the arm offsets and the current history entry
 * in agreement. A move changes the first two and then records them; stepping or rewinding shifts
 * the history index first and then copies the entry back. A call to start must come first, since
 * it sets the goal and entry 0.
 */
#include "puzzle/game.h"

#include "puzzle/layouts.h"

namespace kova {

std::string_view moveOperator(Action action) {
    switch (action) {
        case Action::MoveLeft: return kMoveLeft;
        case Action::MoveRight: return kMoveRight;
        case Action::MoveUp: return kMoveUp;
        case Action::MoveDown: return kMoveDown;
        default: return {};
    }
}

Action moveAction(std::string_view op) {
    // Searching through moveOperator keeps the two mappings each other's inverse; an empty text
    // matches no move and gives Action::None.
    for (Action move : {Action::MoveLeft, Action::MoveRight, Action::MoveUp, Action::MoveDown})
        if (op == moveOperator(move)) return move;
    return Action::None;
}

void Game::start(const Deal& deal, FullHistoryRule rule) {
    deal_ = deal;
    puzzle_ = deal.puzzle;
    rule_ = rule;
    history_.clear();
    position_ = deal.position;
    offsets_ = deal.offsets;
    goal_ = boardFromGrid(layoutsOf(deal.puzzle).goal);
    history_.record(position_, offsets_, "");
}

ActionResult Game::apply(Action action) {
    switch (action) {
        case Action::MoveLeft:
        case Action::MoveRight:
        case Action::MoveUp:
        case Action::MoveDown: return move(moveOperator(action));
        case Action::StepBack:
            if (!history_.stepBack()) return {Outcome::Refused};
            history_.restore(position_, offsets_);
            return {Outcome::SteppedBack};
        case Action::StepForward:
            if (!history_.stepForward()) return {Outcome::Refused};
            history_.restore(position_, offsets_);
            return {Outcome::SteppedForward};
        case Action::Rewind:
            // Unlike stepping back, this also drops the entries ahead, so a StepForward right
            // after it is refused.
            history_.rewind();
            history_.restore(position_, offsets_);
            return {Outcome::Rewound};
        case Action::Hint:
            if (!hints_) return {Outcome::Ignored};
            return {Outcome::Hinted, false, hints_->hintFor(puzzle_, position_, offsets_)};
        default: return {Outcome::Ignored};
    }
}

// The one path of every accepted move: room in the history, the slide, the record.
ActionResult Game::move(std::string_view op) {
    // Must precede advanceForMove, which cuts off the entries ahead: a refused move leaves them
    // open to StepForward.
    if (!isMoveAllowed(op, offsets_)) return {Outcome::Refused};
    const bool restarted = history_.advanceForMove();
    if (restarted && rule_ == FullHistoryRule::DropMove) {
        history_.restore(position_, offsets_);
        return {Outcome::HistoryRestarted};
    }
    applyMove(position_, offsets_, op);
    // After a full history restarts under KeepMove, this overwrites entry 0 with the position that
    // follows the move.
    history_.record(position_, offsets_, op);
    return {restarted ? Outcome::HistoryRestarted : Outcome::Moved, isSolved()};
}

}  // namespace kova
