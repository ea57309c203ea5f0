#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/device.h"
#include "puzzle/deal.h"
#include "puzzle/hints.h"
#include "puzzle/layouts.h"

namespace kova {

// The score of NUMEROS and COLORES (--marcador): the moves made and the time since the deal,
// and when the puzzle is solved, how that compares with the deal's optimum and with the
// player's best results.

// The score of the game in progress: its deal, the moves made (every move applied, also
// after the history restarts; steps through the history are none) and the time played. A
// plain value that a game kept when the program ends can keep too: `playedAt` gives the time
// to save, `resume` goes on from it.
class ScoreTally {
public:
    using Duration = std::chrono::milliseconds;

    // A new game from `deal`, its clock started at `now`.
    void start(const Deal& deal, Instant now);
    // Goes on with a game kept earlier: its deal, moves and time played, the clock running.
    void resume(const Deal& deal, int moves, Duration played, Instant now);
    void countMove() { ++moves_; }
    // Stops the clock (the puzzle is solved).
    void stop(Instant now);

    const Deal& deal() const { return deal_; }
    int moves() const { return moves_; }
    bool running() const { return running_; }
    Duration playedAt(Instant now) const;
    // The whole seconds played, as the panel shows them.
    long long secondsAt(Instant now) const;
    // When the whole seconds played change next; kNoDeadline once the clock has stopped.
    Instant nextSecond(Instant now) const;

private:
    Deal deal_{};
    int moves_ = 0;
    Duration playedBefore_{0};  // before `since_`
    Instant since_{};
    bool running_ = false;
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

// Where the best results are kept between runs: a file in the user's state folder in the
// terminal, the page's storage in the browser. Each call is one whole step.
class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    // The text kept; nullopt when nothing is kept yet, or when what is kept cannot be read
    // (unreadable() then says so).
    virtual std::optional<std::string> read() = 0;
    // Whether the last read() found a kept text that it could not read (no permission, an
    // error of the disk): that text is left as it is, neither set aside nor replaced.
    virtual bool unreadable() const { return false; }
    // Replaces the text kept, whole; false when it could not be kept.
    virtual bool write(std::string_view text) = 0;
    // Puts the kept text aside, where it is read no more but can still be looked at; the
    // name it was put under, for the notice, or empty when it could not be moved.
    virtual std::string setAside() = 0;
    // Holds back every other program that changes the text the same way, until unlock(), so
    // that reading, changing and writing it is one step; false when another held it for too
    // long, or the program was asked to end while it waited.
    virtual bool lock() { return true; }
    virtual void unlock() {}
};

// The best results as the game reads and updates them through a store. A damaged text is
// set aside and the book starts afresh; `notice` then says so, in one line.
class BestResultsKeeper {
public:
    explicit BestResultsKeeper(ScoreStore& store) : store_(store) {}

    // Counts a solved game of `puzzle` in `seconds`, read afresh from the store and written
    // back under its lock, so that programs solving at once all count; the updated results,
    // or nullopt when the kept ones could not be read (and were left as they were) or the
    // lock could not be had: the game is then not counted.
    std::optional<BestResults> recordSolved(Puzzle puzzle, long long seconds);
    // Counts the moves above the optimum of the game just recorded, known later.
    std::optional<BestResults> recordExtra(Puzzle puzzle, long long extra);

    // What went wrong with the store for the game last recorded, for one line of the
    // screen (code page 437); empty when nothing did.
    const std::string& notice() const { return notice_; }

private:
    // Reads the book under the store's lock, lets `change` change the results of `puzzle`
    // and writes it back.
    template <class Change>
    std::optional<BestResults> update(Puzzle puzzle, Change change);
    std::optional<ScoreBook> load();
    void save(const ScoreBook& book);

    ScoreStore& store_;
    std::string notice_;
};

// What the score of NUMEROS and COLORES is given: the tally of the game in progress, where
// the deal's optimum comes from (the hints' solver) and where the best results are kept.
struct ScoreKeeping {
    ScoreTally& tally;
    HintSource* optimum = nullptr;      // none: the optimum cannot be had
    BestResultsKeeper* best = nullptr;  // none: the best results are not kept
};

// "0:07", "12:34", "1:02:03": a time in whole seconds.
std::string clockText(long long seconds);

}  // namespace kova
