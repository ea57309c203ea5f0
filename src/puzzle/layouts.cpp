#include "puzzle/layouts.h"

#include "puzzle/game_state.h"

namespace kova {

void loadLayouts(GameState& game, int mode) {
    if (mode < kModeNumeros || mode > kModeEstudio) return;
    game.position = boardFromGrid(kLayouts[mode].start);
    game.goal = boardFromGrid(kLayouts[mode].goal);
}

}  // namespace kova
