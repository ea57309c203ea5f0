#pragma once

#include <functional>
#include <optional>

#include "console/pc_key.h"
#include "console/text_screen.h"
#include "screens/game_command.h"
#include "saved/kept_game.h"
#include "saved/score_book.h"
#include "puzzle/deal.h"
#include "puzzle/deal_origin.h"
#include "puzzle/distance_deal.h"
#include "puzzle/game.h"
#include "puzzle/hints.h"
#include "puzzle/random_source.h"
#include "screens/game_screen.h"
#include "state/screen_state.h"

namespace kova {

// How the ordering game deals, when not by the shuffle: this deal (a code's, the day's, as
// `origin` says), or one `distance` moves from the goal from `distances` (--distancia).
struct Dealing {
    std::optional<Deal> deal;
    DistanceDealSource* distances = nullptr;
    int distance = 0;
    DealOrigin origin = DealOrigin::Code;  // of `deal`
};

// What an ordering game is played with besides its puzzle and deal, as the command line
// asked: hints from `hints` (--pistas), the board's look (COLORES's marks, --simbolos), the
// score (--marcador). None of them by default. `tally` counts the game's moves and time
// played whether the score is shown or not (the program's, which a kept game keeps; with the
// score on, the score's own).
struct OrderingSettings {
    HintSource* hints = nullptr;
    // Where the hints come from now, asked again whenever the game waits for input, so that a
    // front end may turn them on or off in the middle of a game (the page's control; it then
    // wakes the game's wait); none: `hints` for the whole game.
    std::function<HintSource*()> hintsNow;
    BoardLook look{};
    ScoreKeeping* score = nullptr;
    ScoreTally* tally = nullptr;
    // The hints' solver, whether hints are on or not: the distances of the review of a solve
    // (R on the banner, with the score on) and of the step back to the last good position
    // (B, with the score or hints on). None: neither is offered.
    HintSource* distances = nullptr;
};

// NUMEROS (the numbered puzzle) and COLORES (the colour groups): shuffles the cross with
// `random` and lets the player order it again. Returns on Esc, or once the solved banner
// has been acknowledged with Enter. `dealing` may deal otherwise; a deal at a distance
// waits for its tables, saying so, and Esc meanwhile returns at once. The game screen
// stands in `state` as it is shown.
void playOrderingGame(TextScreen& screen, Game& game, ScreenState& state, Puzzle puzzle, RandomSource& random,
                      const Dealing& dealing, const OrderingSettings& settings);

// Takes up a game kept by an earlier run (checked by readKeptGame) on the screen it left,
// its score going on from the moves and time kept.
void resumeOrderingGame(TextScreen& screen, Game& game, ScreenState& state, const KeptGame& kept,
                        const OrderingSettings& settings);

}  // namespace kova
