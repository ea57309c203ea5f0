#pragma once

#include "console/text_screen.h"
#include "saved/game_keeper.h"
#include "app/options.h"
#include "saved/record_file.h"
#include "saved/game_history.h"
#include "saved/score_book.h"
#include "puzzle/distance_deal.h"
#include "puzzle/game.h"
#include "puzzle/hints.h"
#include "puzzle/random_source.h"
#include "state/game_mode.h"
#include "state/screen_state.h"

namespace kova {

// Everything that lives for the whole run, in one place, held by the main loop; each screen
// is given the parts it uses.
struct ProgramState {
    TextScreen& screen;
    RandomSource& random;
    RecordFile& records;
    // What the command line asked for.
    Options options{};
    // Where the ordering game's hints come from when they are on (options.hints), and the
    // score's optimum (options.score).
    HintSource* hints = nullptr;
    // Where the score's optimum comes from when not from `hints` (the browser's, which gets
    // the score alone no hint tables).
    HintSource* optimum = nullptr;
    // Where the history of the games is kept (with the score, options.score); none: not kept.
    HistoryKeeper* history = nullptr;
    // Where the deals of --distancia come from.
    DistanceDealSource* distanceDeals = nullptr;
    // The main-menu choice, `GameMode`; it keeps its value while the chosen mode runs. The
    // board drawing reads the game's own puzzle, not this.
    GameMode gameMode = GameMode::None;
    // The game in progress of NUMEROS, COLORES or ESTUDIO, started afresh by each of them.
    Game game{};
    // The score of that game, in NUMEROS and COLORES with options.score.
    ScoreTally score{};
    // What the screen shows and means, written by the screens as they go; the kept game,
    // the screen reader's description and the page read it (with `game` on a game screen).
    ScreenState shown{};
    // Where a game in play is kept when the program is ended in the middle of it (reading
    // `shown` and `game`), and taken up from at the next start; none: games are not kept.
    GameKeeper* keeper = nullptr;
};

}  // namespace kova
