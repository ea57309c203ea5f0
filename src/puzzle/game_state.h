#pragma once

#include <cstdint>

#include "puzzle/board.h"
#include "puzzle/game_screen.h"
#include "puzzle/move_history.h"
#include "puzzle/piece_styles.h"

namespace kova {

// The main-menu choice.
enum : std::int16_t {
    kModeNone = 0,
    kModeNumeros = 1,
    kModeColores = 2,
    kModeEstudio = 3,
    kModeAyuda = 4,
    kModeFin = 5,
};

// The puzzle's program-wide state: rebuilt by each playing mode when it starts.
struct GameState {
    // The main-menu choice; it keeps its value while the chosen mode runs, because the
    // board drawing reads it.
    std::int16_t gameMode = kModeNone;
    Board position{};
    Board goal{};
    BarOffsets offsets;
    MoveHistory history;
    GameScreenLayout screenLayout;
};

}  // namespace kova
