#pragma once

#include <optional>
#include <string>

#include "console/text_screen.h"
#include "saved/game_history.h"
#include "saved/game_statistics.h"
#include "saved/score_book.h"
#include "puzzle/deal.h"
#include "puzzle/deal_origin.h"
#include "puzzle/hints.h"
#include "state/screen_state.h"

namespace kova {

// The score of one game of NUMEROS or COLORES on its panel (--marcador), or nothing when it
// is off (no ScoreKeeping): the moves and the time while playing, the result beside the
// solved banner, and the game's line in the history once it ends. The ordering game tells it
// what happens; it draws the score's rows, and `shown` holds what they show (none with the
// score off). With the score off it still counts the moves, the hints and the time, unseen,
// in `tally` (the program's, which a game kept when the program ends keeps; none: a tally
// of its own).
class ScoreRun {
public:
    ScoreRun(TextScreen& screen, ScoreKeeping* keeping, ScoreTally* tally, GameShown& shown)
        : screen_(screen), keeping_(keeping), tally_(keeping ? &keeping->tally : tally ? tally : &ownTally_),
          shown_(shown) {}
    ScoreRun(const ScoreRun&) = delete;
    ScoreRun& operator=(const ScoreRun&) = delete;

    // The game has been dealt, as `origin` says: the clock starts.
    void dealt(const Deal& deal, DealOrigin origin);
    // A game kept earlier is taken up again: its moves, hints and time played go on.
    void resumed(const Deal& deal, DealOrigin origin, int moves, long long hints, ScoreTally::Duration played);
    // When the time shown changes next; kNoDeadline when nothing is shown.
    Instant deadline() const;
    // Between commands: the time, when its whole seconds changed. At the first second the
    // deal's optimum is asked for, which starts getting its tables ready (or, where that
    // takes long, works it out), once the game is on the screen.
    void tick();
    // A move was made; a hint was asked for.
    void moved();
    void hinted();
    // The game was left with Esc: after a move it has ended, and its line goes to the history.
    void left();
    // A move solved the puzzle: the clock stops, the game goes to the history (once its
    // optimum is known, or the banner is answered), and the result goes beside the banner.
    // A deal that was solved as it was dealt (a code of the ordered cross) is no game won:
    // it counts nowhere, and the result says so.
    void solved();
    // While the solved banner waits: when to look for the optimum again, or kNoDeadline.
    Instant resultDeadline() const;
    // Looks for the optimum again and shows it once it has come.
    void refreshResult();
    // The banner was answered: a game still waiting for its optimum goes to the history without
    // it. `onScreen`: the game screen is still there (not left for the review), to show its result.
    void bannerAnswered(bool onScreen = true);
    // C on the banner: once the game is in the history, the result to share is shown on row
    // 25 and copied to the clipboard; nothing before.
    void share();
    // Whether the score is shown; the deal's optimum once it has come; the time played in
    // whole seconds (stopped once solved).
    bool on() const { return keeping_ != nullptr; }
    std::optional<int> optimum() const {
        return optimumStatus_ == Hint::Status::Ready ? std::optional<int>(optimum_) : std::nullopt;
    }
    long long playedSeconds() const { return tally_->secondsAt(screen_.now()); }

private:
    void noteDealtSolved(const Deal& deal);
    void askOptimum();
    bool optimumSettled() const { return optimumStatus_ != Hint::Status::Calculating; }
    PlayedGame endedGame(bool solved) const;
    // The solved game to the history, and its result beside the banner while it is on the screen.
    void recordSolved(bool onScreen = true);
    void drawResult();
    void drawNotice();
    ScoreShown& shown() { return *shown_.score; }

    TextScreen& screen_;
    ScoreKeeping* keeping_;
    ScoreTally ownTally_;  // with no tally given
    ScoreTally* tally_;
    GameShown& shown_;
    long long shownSeconds_ = 0;
    bool optimumAsked_ = false;
    Hint::Status optimumStatus_ = Hint::Status::Calculating;
    int optimum_ = 0;
    bool dealtSolved_ = false;
    std::optional<PlayedGame> solvedGame_;  // until it is in the history
    bool recorded_ = false;
    std::optional<RankingFigures> figures_;
};

}  // namespace kova
