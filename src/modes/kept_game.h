#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "puzzle/deal.h"
#include "puzzle/game.h"

namespace kova {

// A game of NUMEROS, COLORES or ESTUDIO kept when the program was ended in the middle of it,
// to be taken up at the next start on the same screen. The history is kept as its moves
// from entry 0, so that reading it back replays and checks every one of them.
struct KeptGame {
    std::int16_t mode = 0;  // kModeNumeros, kModeColores or kModeEstudio
    Deal deal;              // the deal the game started from
    Deal start;             // history entry 0: the deal, or where a full history restarted
    std::string moves;      // the operators of entries 1..last, two characters each
    std::int16_t current = 0;
    // The score's tally: the moves made in the game and the time played.
    long long movesMade = 0;
    long long playedMilliseconds = 0;
    // The ordering game's hint rows show the hint for the position on screen.
    bool hintShown = false;
    // The study mode's comment prompt is open with this text.
    std::optional<std::string> comment;
    // The study mode's row 23 says that kova.txt could not be written.
    bool saveFailureShown = false;

    bool operator==(const KeptGame&) const = default;
};

// The game of `mode` in progress, as it would be kept; the score and what is on screen
// beside the board are the caller's to fill in.
KeptGame keptGameOf(std::int16_t mode, const Game& game);

// The kept game as text: a small versioned file of "KEY:length:value" lines, the last of
// them its check line (modes/state_check.h).
std::string keptGameText(const KeptGame& kept);

// Reads a kept game back, also one of version 1 (written without a check line). Nullopt for
// any text that is not one whole game: damaged or cut short, of another version, a position
// the moves cannot reach (of the wrong parity, say), a move past the end of travel, indices
// or fields out of range.
std::optional<KeptGame> readKeptGame(std::string_view text);

// Puts a game read by readKeptGame into `game`, by replaying its moves from entry 0 and
// stepping back to entry `current`; the study mode's rule when the mode is ESTUDIO.
void restoreGame(const KeptGame& kept, Game& game);

}  // namespace kova
