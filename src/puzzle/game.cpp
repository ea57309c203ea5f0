/*
 * Turns a player's action into a change of the board and keeps the history and the play log in
 * step with it. A move passes the arm check, takes a history entry, slides the pieces, then is
 * recorded and logged. A step changes only the history's index, copies that entry back to the
 * board and is logged as an equivalent move. `start` comes first, because it sets the goal and
 * records entry 0.
 */
#include "puzzle/game.h"

#include "puzzle/layouts.h"

namespace kova {

namespace {

// The move that undoes `op`.
std::string_view reverseOf(std::string_view op) {
    if (op == kMoveLeft) return kMoveRight;
    if (op == kMoveRight) return kMoveLeft;
    if (op == kMoveUp) return kMoveDown;
    if (op == kMoveDown) return kMoveUp;
    return {};
}

}  // namespace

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
    log_.start(deal);
}

ActionResult Game::apply(Action action) {
    switch (action) {
        case Action::MoveLeft:
        case Action::MoveRight:
        case Action::MoveUp:
        case Action::MoveDown: return move(moveOperator(action));
        // At entry 0 this asks for entry -1, which `stepBackTo` refuses.
        case Action::StepBack: return stepBackTo(history_.current() - 1);
        case Action::StepForward:
            if (!history_.stepForward()) return {Outcome::Refused};
            history_.restore(position_, offsets_);
            // Read after the index has advanced: the entry now current holds the move that led
            // into it.
            log_.step(history_.entry(history_.current()).opText());
            return {Outcome::SteppedForward};
        case Action::Rewind:
            // Logged before the rewind, which sets the current index to 0 and would leave no steps
            // to count.
            logStepsBackTo(0);
            history_.rewind();
            history_.restore(position_, offsets_);
            return {Outcome::Rewound};
        case Action::Hint:
            if (!hints_) return {Outcome::Ignored};
            return {Outcome::Hinted, false, hints_->hintFor(puzzle_, position_, offsets_)};
        default: return {Outcome::Ignored};
    }
}

ActionResult Game::stepBackTo(int entry) {
    if (entry < 0 || entry >= history_.current()) return {Outcome::Refused};
    logStepsBackTo(entry);
    while (history_.current() > entry) history_.stepBack();
    history_.restore(position_, offsets_);
    return {Outcome::SteppedBack};
}

void Game::logStepsBackTo(int entry) {
    // An entry's operator led into it, so leaving it takes the reverse: going from entry 3 to 1,
    // with `x+` in entry 3 and `y-` in entry 2, logs `x-` and then `y+`. Entry 0's operator is not
    // read.
    for (int from = history_.current(); from > entry; --from) log_.step(reverseOf(history_.entry(from).opText()));
}

// The one path of every accepted move: room in the history, the slide, the record.
ActionResult Game::move(std::string_view op) {
    if (!isMoveAllowed(op, offsets_)) return {Outcome::Refused};
    // Kept because `advanceForMove` sets the current index to 0 when the history is full, and the
    // steps logged for a dropped move count down from here.
    const int from = history_.current();
    const bool restarted = history_.advanceForMove();
    if (restarted && rule_ == FullHistoryRule::DropMove) {
        // Back to entry 0 from the full history's last entry: steps, and no move.
        for (int entry = from; entry > 0; --entry) log_.step(reverseOf(history_.entry(entry).opText()));
        history_.restore(position_, offsets_);
        return {Outcome::HistoryRestarted};
    }
    applyMove(position_, offsets_, op);
    // After a restart this overwrites entry 0, so the position the kept move reaches is the
    // earliest one a step back can show.
    history_.record(position_, offsets_, op);
    log_.move(op);
    return {restarted ? Outcome::HistoryRestarted : Outcome::Moved, isSolved()};
}

}  // namespace kova
