#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/deal_origin.h"
#include "puzzle/layouts.h"
#include "saved/score_book.h"

namespace kova {

// The history of NUMEROS and COLORES (with the score on): one line for every game that
// ends, solved or left with Esc after a move, in historial.csv, RFC 4180 CSV in UTF-8:
//
//   fecha,juego,partida,origen,minimo,movimientos,tiempo_ms,pistas,resuelta
//   2027-01-04T16:25:05Z,NUMEROS,3MYG-54JA,dia,25,27,83410,0,si
//
// A line is only ever appended, whole, never changed: the statistics, the best results
// beside the banner and the day's streak are all worked out from these lines.

// The word of the history for a puzzle: NUMEROS or COLORES, in every language.
std::string_view puzzleWord(Puzzle puzzle);

// One game of the history, one line of the file.
struct PlayedGame {
    std::chrono::sys_seconds ended{};  // when it ended, UTC
    Puzzle puzzle = Puzzle::Numbers;
    std::string code;  // the deal's, "XXXX-XXXX"
    DealOrigin origin = DealOrigin::Random;
    std::optional<int> optimum;  // the deal's fewest moves; none when it could not be had
    long long moves = 0;
    long long milliseconds = 0;  // time played, not counting time stopped or closed
    long long hints = 0;         // hints asked
    bool solved = false;

    bool operator==(const PlayedGame&) const = default;
};

inline constexpr std::string_view kHistoryHeader =
    "fecha,juego,partida,origen,minimo,movimientos,tiempo_ms,pistas,resuelta";

// A moment as the history writes it, "2027-01-04T16:25:05Z", and back (that form only).
std::string utcTimeText(std::chrono::sys_seconds time);
std::optional<std::chrono::sys_seconds> readUtcTime(std::string_view text);
// A UTC date, "2027-01-04".
std::string utcDateText(std::chrono::sys_days date);

// The line of a game, with its CR LF.
std::string historyLine(const PlayedGame& game);
// A whole history of `games`: the header line, then theirs.
std::string historyText(std::span<const PlayedGame> games);

// What a history's text holds: its sound lines in order, and the numbers (from 1, the
// header's) of the lines that are not one.
struct HistoryReading {
    std::vector<PlayedGame> games;
    std::vector<long long> damagedLines;
};

// Reads a history, line by line: a line that is not one game as historyLine writes it (its
// fields may be quoted, as RFC 4180 allows; lines may end in CR LF or LF) is skipped and
// counted, whatever else it holds. The header may be missing.
HistoryReading readHistory(std::string_view text);

// What to append to a history to add `line` to it: the header before it when the history
// is empty (`last` none), a line end before it when the last byte (`last`) ends no line.
std::string textToAppend(std::optional<char> last, std::string_view line);

// Where the history is kept: a file in the user's state folder in the terminal, the page's
// storage in the browser. Each call is one whole step.
class HistoryStore {
public:
    virtual ~HistoryStore() = default;
    // The whole text; nullopt when there is none yet, or when it cannot be read
    // (unreadable() then says so).
    virtual std::optional<std::string> read() = 0;
    virtual bool unreadable() const { return false; }
    // Appends a game's line, as textToAppend says, in one step that no other program's
    // append interleaves with (a reader meanwhile sees the history before it or after it);
    // false when it could not be kept, and the history is then as it was.
    virtual bool append(std::string_view line) = 0;
};

// The UTC clock of the history's dates.
using WallClock = std::function<std::chrono::sys_seconds()>;
std::chrono::sys_seconds systemWallClock();

// The history as the game writes and reads it, with the best results that 1.3.0 kept in
// marcador.txt (`earlier`), which are never written again: they still count among the
// random deals' (the only ranking 1.3.0 had, where most games were played).
class HistoryKeeper {
public:
    explicit HistoryKeeper(HistoryStore& history, ScoreStore* earlier = nullptr, WallClock clock = systemWallClock)
        : history_(history), earlier_(earlier), clock_(std::move(clock)) {}

    std::chrono::sys_seconds now() const { return clock_(); }

    // Appends the line of a game that has ended, then reads the history afresh: its games,
    // this one among them (also when it could not be written: the banner shows the game
    // just played; notice() then says it was not kept).
    HistoryReading record(const PlayedGame& game);
    // The history as it stands.
    HistoryReading read();
    // The best results 1.3.0 kept: none when there are none. A damaged text is set aside (as
    // 1.3.0 did) unless `setDamagedAside` is false, and notice() says so.
    std::optional<ScoreBook> earlierResults(bool setDamagedAside = true);

    // A game whose line waits for its optimum (the tables are still being built) while the
    // solved banner is shown: flush() writes it as it stands, for a program that is ended
    // meanwhile. record() of it, with its optimum or without, forgets it.
    void hold(const PlayedGame& game) { held_ = game; }
    void flush();

    // What went wrong with the history or the earlier results when they were last used, for
    // one line of the screen (code page 437); empty when nothing did.
    const std::string& notice() const { return notice_; }
    // Whether the last read found a history it could not read.
    bool historyUnreadable() const { return history_.unreadable(); }
    // What the last earlierResults() found.
    enum class Earlier { None, Sound, Damaged, Unreadable };
    Earlier earlierFound() const { return earlierFound_; }

private:
    HistoryStore& history_;
    ScoreStore* earlier_;
    WallClock clock_;
    std::optional<PlayedGame> held_;
    std::string notice_;
    Earlier earlierFound_ = Earlier::None;
};

}  // namespace kova
