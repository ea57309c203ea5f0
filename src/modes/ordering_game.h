#pragma once

#include <functional>
#include <optional>

#include "console/pc_key.h"
#include "console/text_screen.h"
#include "modes/game_command.h"
#include "modes/game_input.h"
#include "modes/score.h"
#include "modes/game_keeper.h"
#include "puzzle/deal.h"
#include "puzzle/distance_deal.h"
#include "puzzle/game.h"
#include "puzzle/hints.h"
#include "puzzle/random_source.h"
#include "ui/game_screen.h"

namespace kova {

// How the ordering game deals, when not by the shuffle: this deal (a code's, the day's),
// or one `distance` moves from the goal from `distances` (--distancia).
struct Dealing {
    std::optional<Deal> deal;
    DistanceDealSource* distances = nullptr;
    int distance = 0;
};

// Where the ordering game's hints come from now, asked again whenever the game waits for
// input, so that a front end may turn them on or off in the middle of a game (the page's
// control); null: none. A front end that does wakes the game's wait (Device::waitForInput).
using HintsNow = std::function<HintSource*()>;

// NUMEROS (the numbered puzzle) and COLORES (the colour groups): shuffles the cross with
// `random` and lets the player order it again, with hints from `hints` when it is given.
// Returns on Esc, or once the solved banner has been acknowledged with Enter. `dealing`
// may deal otherwise; a deal at a distance waits for its tables, saying so, and Esc
// meanwhile returns at once. `look` adds to the board what it asks for (COLORES's group
// marks). With `score` (--marcador) the side panel shows the score. `keeper`, when given,
// is told of the game while it is on screen, so that it can be kept if the program is
// ended in the middle of it. With `hintsNow` the hints follow it from then on: the P key
// comes onto the panel, or goes with the hint shown.
void playOrderingGame(TextScreen& screen, Game& game, Puzzle puzzle, RandomSource& random,
                      HintSource* hints = nullptr, const Dealing& dealing = {}, BoardLook look = {},
                      GameKeeper* keeper = nullptr, ScoreKeeping* score = nullptr, const HintsNow& hintsNow = {});

// Takes up a game kept by an earlier run (checked by readKeptGame) on the screen it left,
// its score going on from the moves and time kept.
void resumeOrderingGame(TextScreen& screen, Game& game, const KeptGame& kept, HintSource* hints = nullptr,
                        BoardLook look = {}, GameKeeper* keeper = nullptr, ScoreKeeping* score = nullptr,
                        const HintsNow& hintsNow = {});

// The ordering game's meaning of a key: A and S (in either case) step through the history,
// the arrows move, Esc leaves, and with hints on P asks for a hint; every other key is
// ignored.
GameCommand orderingCommand(PcKey key, bool hintsOn = false);

// Reads input until a command makes a move or is Leave, stepping through the history with
// A and S on the way. Returns the command that ended it: a move, which has been made, or
// Leave.
GameCommand handlePlayKeys(TextScreen& screen, Game& game, GameInput& input);

// Shows the blinking solved banner beside the board and waits for Enter, or a click on its
// "Pulsa RETURN", dropping every other key and click.
void showSolvedBanner(TextScreen& screen);

}  // namespace kova
