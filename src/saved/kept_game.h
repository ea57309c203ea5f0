#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "puzzle/deal.h"
#include "puzzle/deal_origin.h"
#include "puzzle/game.h"
#include "state/screen_state.h"

namespace kova {

// A game of NUMEROS, COLORES or ESTUDIO kept when the program was ended in the middle of it,
// to be taken up at the next start on the same screen: the game (its history, kept as its
// moves from entry 0, so that reading it back replays and checks every one of them) and
// what its screen showed beside the board.
struct KeptGame {
    Deal deal;          // the deal the game started from
    Deal start;         // history entry 0: the deal, or where a full history restarted
    std::string moves;  // the operators of entries 1..last, two characters each
    std::int16_t current = 0;
    // The score's tally: the moves made in the game, the time played, how the deal was dealt
    // and the hints asked (NUMEROS and COLORES), which its line in the history gives when the
    // game ends. A game kept without an origin (by 1.3.0) counts as one of a code.
    long long movesMade = 0;
    long long playedMilliseconds = 0;
    DealOrigin origin = DealOrigin::Code;
    long long hintsAsked = 0;
    // NUMEROS and COLORES: every change of the position since the deal (Game::log), for the
    // review of the solve; none in ESTUDIO, for a game whose log was cut, and in the files
    // of earlier versions, whose games log from entry 0 on when taken up.
    std::optional<PlayLog> log;
    // The mode, and of the rest only what a restart keeps: that the hint rows showed a hint
    // (asked again when the game is taken up, so kept as Hint{}), and ESTUDIO's prompt row
    // with the prompt's text or the notice of a failed save.
    GameShown shown;

    bool operator==(const KeptGame&) const = default;
};

// The game on a game screen as it would be kept: the game, and what a restart keeps of the
// screen; the moves made are its history's entries, the time played none and the origin
// and hints the defaults, for the caller to fill in from the game's tally.
KeptGame keptGameOf(const GameShown& shown, const Game& game);

// The kept game as text: a small versioned file of "KEY:length:value" lines, the last of
// them its check line (saved/state_check.h).
std::string keptGameText(const KeptGame& kept);

// Reads a kept game back, also one of version 1 (written without a check line). Nullopt for
// any text that is not one whole game: damaged or cut short, of another version, a position
// the moves cannot reach (of the wrong parity, say), a move past the end of travel, indices
// or fields out of range.
std::optional<KeptGame> readKeptGame(std::string_view text);

// Puts a game read by readKeptGame into `game`, by replaying its moves from entry 0 and
// stepping back to entry `current`, then its log; the study mode's rule when the mode is
// ESTUDIO. Without a log kept, the one the replay leaves stands, cut short unless it is
// the whole game (the history starts at the deal, and no move was ever dropped from it).
void restoreGame(const KeptGame& kept, Game& game);

}  // namespace kova
