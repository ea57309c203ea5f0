#pragma once

#include "console/key_code.h"
#include "modes/program_state.h"

namespace kova {

// NUMEROS (the numbered puzzle) and COLORES (the colour groups): shuffles the cross and
// lets the player order it again. Returns on Esc, or once the solved banner has been
// acknowledged with Enter.
void playOrderingGame(ProgramState& program, Puzzle puzzle);

// The ordering game's meaning of a key (already normalized): A and S step through the
// history, the arrows move, Esc leaves, and with hints on P asks for a hint; every other
// key is ignored.
Action orderingAction(const KeyTexts& keys, const KeyCode& key, bool hintsOn = false);

// Reads keys until one makes a move or is Esc, stepping through the history with A and S
// on the way. Returns the key that ended it: an arrow, whose move has been made, or Esc.
KeyCode handlePlayKeys(ProgramState& program);

// Shows the blinking solved banner beside the board and waits for Enter, dropping every
// other key.
void showSolvedBanner(ProgramState& program);

}  // namespace kova
