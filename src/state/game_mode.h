#pragma once

#include <cstdint>

#include "puzzle/layouts.h"

namespace kova {

// The main menu's choice, `GameMode`: the entry the selection menu returned, in the menu's
// order, None when none (Esc). The main loop dispatches on it; a game screen keeps the
// mode it plays.
enum class GameMode : std::int16_t {
    None = 0,
    Numeros = 1,
    Colores = 2,
    Estudio = 3,
    Ayuda = 4,
    Fin = 5,
};

// The mode of the selection menu's result: its entry, 0 for none.
constexpr GameMode gameModeOfEntry(int entry) {
    return entry >= 1 && entry <= static_cast<int>(GameMode::Fin) ? static_cast<GameMode>(entry) : GameMode::None;
}

// The puzzle a mode plays: COLORES the colour groups, NUMEROS and ESTUDIO the numbers.
constexpr Puzzle puzzleOf(GameMode mode) { return mode == GameMode::Colores ? Puzzle::ColourGroups : Puzzle::Numbers; }

// The ordering game of a puzzle: NUMEROS or COLORES.
constexpr GameMode orderingModeOf(Puzzle puzzle) {
    return puzzle == Puzzle::ColourGroups ? GameMode::Colores : GameMode::Numeros;
}

}  // namespace kova
