#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/deal.h"

namespace kova {

enum class Action;

// Every change of the position in a game since it started, in order: each move, and each
// step through the history (A, S, a start over, a step back to a good position), a step
// written as the move that makes the same change. Replayed from its start it goes through
// every position the board showed, also before the history restarted, so that a solve can
// be reviewed move by move. Steps are kept as changes that are no moves, so that the moves
// counted are the score's.
class PlayLog {
public:
    // Far beyond any game played by hand (an arrow held down for an hour); a game that goes
    // past it is no longer logged, and cut() says so.
    static constexpr std::size_t kMostChanges = 100'000;

    struct Change {
        Action move;
        bool counted;  // a move of the game; false: a step through its history

        bool operator==(const Change&) const = default;
    };

    // A log of the game that starts from `from`, with no change yet.
    void start(const Deal& from);
    // A move made, or a step that changed the position as the move `op` does ("x-", "x+",
    // "y+", "y-").
    void move(std::string_view op) { add(op, true); }
    void step(std::string_view op) { add(op, false); }

    const Deal& from() const { return from_; }
    std::size_t size() const { return changes_.size(); }
    Change at(std::size_t index) const;
    // The moves among the changes.
    int moves() const { return moves_; }
    // Whether the log lacks part of the game: it went on past kMostChanges, or it was taken
    // up from a kept game that had no log and could not be rebuilt whole (cutShort).
    bool cut() const { return cut_; }
    void cutShort() { cut_ = true; }
    // Whether the last change is a move: a solved game ends with the move that solved it.
    bool endsWithMove() const { return !changes_.empty() && at(changes_.size() - 1).counted; }

    bool operator==(const PlayLog&) const = default;

private:
    void add(std::string_view op, bool counted);

    Deal from_{};
    std::vector<std::uint8_t> changes_;  // the move's number 0..3, plus 4 for a step
    int moves_ = 0;
    bool cut_ = false;
};

// The log's changes as text: the moves as kova-solve writes them, without blanks, and the
// steps in brackets, those in a row together: "x+y-(y+x-)x+".
std::string playLogText(const PlayLog& log);

// Reads such a text back as the changes of a game from `from`: blanks anywhere are left
// out, and each change must be one the arms can make where they stand. The log, or what is
// wrong with the text, in the language of the texts (naming the place of the change, from 1).
struct PlayLogReading {
    std::optional<PlayLog> log;
    std::string error;
};
PlayLogReading readPlayLog(const Deal& from, std::string_view text);

// The position a log ends on, from its start.
Deal lastPosition(const PlayLog& log);

}  // namespace kova
