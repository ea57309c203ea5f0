#pragma once

#include <array>
#include <cstdint>

#include "puzzle/board.h"

namespace kova {

// The main-menu choice, `GameMode`; 1 to 3 also name the layouts of the playing modes.
enum : std::int16_t {
    kModeNone = 0,
    kModeNumeros = 1,
    kModeColores = 2,
    kModeEstudio = 3,
    kModeAyuda = 4,
    kModeFin = 5,
};

struct LayoutPair {
    LayoutGrid start;
    LayoutGrid goal;
};

// The numbered cross, ordered, both arms centred.
inline constexpr LayoutGrid kNumberedCross = {{
    {0, 0, 0, 0, 0, 0},
    {0, 0, 1, 2, 0, 0},
    {0, 3, 4, 5, 6, 0},
    {0, 7, 8, 9, 10, 0},
    {0, 0, 11, 12, 0, 0},
    {0, 0, 0, 0, 0, 0},
}};

// The grouped cross: each colour group fills one quadrant.
inline constexpr LayoutGrid kGroupedCross = {{
    {0, 0, 0, 0, 0, 0},
    {0, 0, 1, 2, 0, 0},
    {0, 1, 1, 2, 2, 0},
    {0, 3, 3, 4, 4, 0},
    {0, 0, 3, 4, 0, 0},
    {0, 0, 0, 0, 0, 0},
}};

// The layouts of the three playing modes, indexed by game mode 1 (NUMEROS), 2 (COLORES),
// 3 (ESTUDIO); entry 0 is unused.
inline constexpr std::array<LayoutPair, 4> kLayouts = {{
    {kNumberedCross, kNumberedCross},  // unused
    {kNumberedCross, kNumberedCross},  // NUMEROS
    {kGroupedCross, kGroupedCross},    // COLORES
    {kNumberedCross, kNumberedCross},  // ESTUDIO
}};

// Fills `position` with the start grid and `goal` with the goal grid of the layout of
// `mode` (1 NUMEROS, 2 COLORES, 3 ESTUDIO), both boards built anew. Any other mode changes
// nothing.
void loadLayouts(int mode, Board& position, Board& goal);

}  // namespace kova
