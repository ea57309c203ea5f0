#pragma once

#include <optional>

#include "console/text_screen.h"
#include "modes/score.h"
#include "puzzle/deal.h"
#include "puzzle/hints.h"

namespace kova {

// The score of one game of NUMEROS or COLORES on its panel (--marcador), or nothing when it
// is off (no ScoreKeeping): the moves and the time while playing, the result beside the
// solved banner. The ordering game tells it what happens; it draws the score's rows. With
// the score off it still counts the moves and the time, unseen, for a game kept when the
// program ends.
class ScoreRun {
public:
    ScoreRun(TextScreen& screen, ScoreKeeping* keeping)
        : screen_(screen), keeping_(keeping), tally_(keeping ? &keeping->tally : &ownTally_) {}
    ScoreRun(const ScoreRun&) = delete;
    ScoreRun& operator=(const ScoreRun&) = delete;

    // The game has been dealt: the clock starts.
    void dealt(const Deal& deal);
    // A game kept earlier is taken up again: its moves and time played go on.
    void resumed(const Deal& deal, int moves, ScoreTally::Duration played);
    // The tally, for a game kept when the program ends.
    const ScoreTally& tally() const { return *tally_; }
    // When the time shown changes next; kNoDeadline when nothing is shown.
    Instant deadline() const;
    // Between commands: the time, when its whole seconds changed. At the first second the
    // deal's optimum is asked for, which starts getting its tables ready (or, where that
    // takes long, works it out), once the game is on the screen.
    void tick();
    // A move was made.
    void moved();
    // A move solved the puzzle: the clock stops, the game counts in the best results, and
    // the result goes beside the banner. A deal that was solved as it was dealt (a code of the
    // ordered cross) is no game won: it counts nowhere, and the result says so.
    void solved();
    // While the solved banner waits: when to look for the optimum again, or kNoDeadline.
    Instant resultDeadline() const;
    // Looks for the optimum again and shows it once it has come.
    void refreshResult();

private:
    void askOptimum();
    long long extra() const;
    void recordExtra();
    void drawResult();

    TextScreen& screen_;
    ScoreKeeping* keeping_;
    ScoreTally ownTally_;  // with the score off
    ScoreTally* tally_;
    long long shownSeconds_ = 0;
    bool optimumAsked_ = false;
    Hint::Status optimumStatus_ = Hint::Status::Calculating;
    int optimum_ = 0;
    std::optional<BestResults> best_;
    bool dealtSolved_ = false;
};

}  // namespace kova
