#pragma once

namespace kova {

struct GameState;

// Fills `position` with the start grid and `goal` with the goal grid of the layout of
// `mode` (1 NUMEROS, 2 COLORES, 3 ESTUDIO), both boards built anew. The offsets are left
// alone: every layout has both arms centred, as the game-screen set-up leaves them.
// Any other mode changes nothing.
void loadLayouts(GameState& game, int mode);

}  // namespace kova
