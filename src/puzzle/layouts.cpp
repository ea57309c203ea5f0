#include "puzzle/layouts.h"

namespace kova {

void loadLayouts(int mode, Board& position, Board& goal) {
    if (mode < kModeNumeros || mode > kModeEstudio) return;
    position = boardFromGrid(kLayouts[mode].start);
    goal = boardFromGrid(kLayouts[mode].goal);
}

}  // namespace kova
