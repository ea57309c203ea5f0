#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/device.h"
#include "puzzle/deal.h"
#include "puzzle/deal_origin.h"
#include "puzzle/hints.h"
#include "puzzle/layouts.h"

namespace kova {

// The score of NUMEROS and COLORES (--marcador): the moves made and the time since the deal,
// and when the puzzle is solved, how that compares with the deal's optimum and with the
// player's best results.

// The score of the game in progress: its deal and how it was dealt, the moves made (every
// move applied, also after the history restarts; steps through the history are none), the
// hints asked and the time played. A plain value that a game kept when the program ends can
// keep too: `playedAt` gives the time to save, `resume` goes on from it.
class ScoreTally {
public:
    using Duration = std::chrono::milliseconds;

    // A new game from `deal`, its clock started at `now`.
    void start(const Deal& deal, DealOrigin origin, Instant now);
    // Goes on with a game kept earlier: its deal, moves, hints and time played, the clock running.
    void resume(const Deal& deal, DealOrigin origin, int moves, long long hints, Duration played, Instant now);
    void countMove() { ++moves_; }
    void countHint() { ++hints_; }
    // Stops the clock (the puzzle is solved).
    void stop(Instant now);
    // Holds a running clock while the game is out of sight (the page hidden) and lets it go
    // on when it is back, so that time away is no time played.
    void pause(Instant now);
    void goOn(Instant now);

    const Deal& deal() const { return deal_; }
    DealOrigin origin() const { return origin_; }
    int moves() const { return moves_; }
    long long hints() const { return hints_; }
    bool running() const { return running_; }
    Duration playedAt(Instant now) const;
    // The whole seconds played, as the panel shows them.
    long long secondsAt(Instant now) const;
    // When the whole seconds played change next; kNoDeadline once the clock has stopped.
    Instant nextSecond(Instant now) const;

private:
    Deal deal_{};
    DealOrigin origin_ = DealOrigin::Random;
    int moves_ = 0;
    long long hints_ = 0;
    Duration playedBefore_{0};  // before `since_`
    Instant since_{};
    bool running_ = false;
    bool paused_ = false;
};

// The best results of one puzzle: games solved, the fewest moves above the optimum (of the
// games whose optimum was known) and the fastest time.
struct BestResults {
    long long solved = 0;
    std::optional<long long> fewestExtra;
    std::optional<long long> fastestSeconds;

    bool operator==(const BestResults&) const = default;
};

// The best results of both puzzles.
struct ScoreBook {
    BestResults numbers;
    BestResults colours;

    BestResults& of(Puzzle puzzle) { return puzzle == Puzzle::ColourGroups ? colours : numbers; }
    const BestResults& of(Puzzle puzzle) const { return puzzle == Puzzle::ColourGroups ? colours : numbers; }
    bool operator==(const ScoreBook&) const = default;
};

// The text of a score book as it is kept: a first line "kova-marcador 2", then one line for
// each puzzle with a game solved, "NUMEROS 12 3 95" (solved, fewest extra moves, fastest
// seconds; "-" for one not known yet), then the check line "CHECK " and the CRC-32 of the
// lines before it (saved/state_check.h).
std::string scoreBookText(const ScoreBook& book);
// Reads that text back, or that of version 1 (the first line "kova-marcador 1", no check
// line); nullopt for any other text (damaged, cut short, of another version).
std::optional<ScoreBook> readScoreBook(std::string_view text);

// Where 1.3.0 kept the best results between runs: a file in the user's state folder in the
// terminal, the page's storage in the browser. They are read, never written again: the
// history (saved/game_history.h) keeps every game since.
class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    // The text kept; nullopt when nothing is kept, or when what is kept cannot be read
    // (unreadable() then says so).
    virtual std::optional<std::string> read() = 0;
    // Whether the last read() found a kept text that it could not read (no permission, an
    // error of the disk): that text is left as it is, neither set aside nor replaced.
    virtual bool unreadable() const { return false; }
    // Puts the kept text aside, where it is read no more but can still be looked at; the
    // name it was put under, for the notice, or empty when it could not be moved.
    virtual std::string setAside() = 0;
};

class HistoryKeeper;

// What the score of NUMEROS and COLORES is given: the tally of the game in progress, where
// the deal's optimum comes from (the hints' solver) and where the history is kept.
struct ScoreKeeping {
    ScoreTally& tally;
    HintSource* optimum = nullptr;     // none: the optimum cannot be had
    HistoryKeeper* history = nullptr;  // none: games are not kept
};

// "0:07", "12:34", "1:02:03": a time in whole seconds.
std::string clockText(long long seconds);

}  // namespace kova
