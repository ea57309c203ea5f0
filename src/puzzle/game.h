#pragma once

#include <string_view>

#include "puzzle/board.h"
#include "puzzle/deal.h"
#include "puzzle/hints.h"
#include "puzzle/layouts.h"
#include "puzzle/move_history.h"
#include "puzzle/play_log.h"

namespace kova {

// What a player can ask of a game in progress; the modes turn their input into these.
enum class Action {
    None,         // a key the mode ignores
    MoveLeft,     // the arrows: "x-", "x+", "y+", "y-"
    MoveRight,
    MoveUp,
    MoveDown,
    StepBack,     // A
    StepForward,  // S
    Rewind,       // O, the study mode's start over
    Hint,         // P, with hints on: how far the goal is, and the next move
    BackToGood,   // B, with the score or hints on: back to the last position on an optimal line
};

// What a move that finds the history full does.
enum class FullHistoryRule {
    KeepMove,  // the ordering game: the move is still made and becomes entry 0
    DropMove,  // the study mode: the move is dropped and entry 0 is shown again
};

// What an action did.
enum class Outcome {
    Ignored,           // nothing to do: Action::None, or a hint with no hints
    Moved,             // the move was made and recorded
    Refused,           // an arm at its end, A at entry 0, S at the last entry: nothing changed
    SteppedBack,       // the entry before is shown
    SteppedForward,    // the entry after is shown
    Rewound,           // entry 0 is shown and the line of play dropped
    HistoryRestarted,  // the history was full and restarted at entry 0, by the rule of the game
    Hinted,            // a hint was asked for: see ActionResult::hint
};

struct ActionResult {
    Outcome outcome = Outcome::Ignored;
    // True when a move (and only a move) left the position equal to the goal.
    bool solved = false;
    // For Outcome::Hinted.
    Hint hint{};
};

// The operator of a move action ("x-", "x+", "y+", "y-"), or an empty text; and the move
// action of an operator, or Action::None for any other text.
std::string_view moveOperator(Action action);
Action moveAction(std::string_view op);

// A game in progress: the position, the goal, the arm offsets and the history, with the
// one path every move takes. It neither draws nor sounds: the modes do that from what
// `apply` reports.
class Game {
public:
    // Starts a game from `deal`: an empty history, the deal's position and offsets, the
    // ordered cross of its puzzle as the goal; the deal becomes entry 0. The mode decides
    // the history rule: the ordering games keep a move that finds the history full, the
    // study mode drops it.
    void start(const Deal& deal, FullHistoryRule rule);
    // Starts a game taken up again: entry 0 is `entryZero` (the deal, or where a full history
    // restarted), while deal() stays the deal it started from.
    void startFrom(const Deal& deal, const Deal& entryZero, FullHistoryRule rule) {
        start(entryZero, rule);
        deal_ = deal;
    }

    Puzzle puzzle() const { return puzzle_; }
    // The deal the game started from (whatever the history has become since); its code,
    // for showing or sharing, is dealCode(deal()) (puzzle/deal_code.h).
    const Deal& deal() const { return deal_; }
    FullHistoryRule historyRule() const { return rule_; }

    ActionResult apply(Action action);
    // Steps back through the history to entry `entry`, below the entry on screen, as that
    // many presses of A would (no move): Outcome::SteppedBack, or Refused for an entry that
    // is not below it.
    ActionResult stepBackTo(int entry);

    // Where Action::Hint takes its hints from; without a source the action is ignored.
    void setHintSource(HintSource* hints) { hints_ = hints; }
    bool hasHints() const { return hints_ != nullptr; }

    const Board& position() const { return position_; }
    const Board& goal() const { return goal_; }
    const BarOffsets& offsets() const { return offsets_; }
    const MoveHistory& history() const { return history_; }
    bool isSolved() const { return kova::isSolved(position_, goal_); }
    // Every change of the position since the start, moves and steps, also those before the
    // history restarted: the game as a review replays it. A game taken up again logs from
    // its entry 0 until the log it kept is put back (restoreLog).
    const PlayLog& log() const { return log_; }
    void restoreLog(PlayLog log) { log_ = std::move(log); }
    // Whether the game ended with a move that solved the puzzle (the solved banner's game).
    bool solvedByMove() const { return isSolved() && log_.endsWithMove(); }

private:
    ActionResult move(std::string_view op);
    // Logs the steps from the entry on screen back to `entry`, each the reverse of an
    // entry's move.
    void logStepsBackTo(int entry);

    Deal deal_;
    Puzzle puzzle_ = Puzzle::Numbers;
    HintSource* hints_ = nullptr;
    Board position_{};
    Board goal_{};
    BarOffsets offsets_;
    MoveHistory history_;
    PlayLog log_;
    FullHistoryRule rule_ = FullHistoryRule::KeepMove;
};

}  // namespace kova
