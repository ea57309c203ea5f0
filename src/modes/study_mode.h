#pragma once

#include "console/pc_key.h"
#include "console/text_screen.h"
#include "modes/game_command.h"
#include "modes/game_input.h"
#include "modes/record_file.h"
#include "puzzle/game.h"
#include "puzzle/move_history.h"

namespace kova {

// ESTUDIO: starts from the ordered cross, lists every move beside the board, steps back
// (A) and forth (S), starts over (O) and saves the operator on screen (G) to `records`,
// until Esc.
void playStudy(TextScreen& screen, Game& game, RecordFile& records);

// The study mode's meaning of a key: the ordering game's keys, O to start over and G to
// save, the letters in either case.
GameCommand studyCommand(PcKey key);

// Reads input until a command makes a move (or finds the history full) or is Leave,
// handling A, S, O and G on the way; returns the command that ended it.
GameCommand handleStudyKeys(TextScreen& screen, Game& game, RecordFile& records, GameInput& input);

// Draws the page of ten list entries that holds entry `current`, up to that entry; the
// rest of the page, and every row at entry 0, is blank.
void drawMoveList(TextScreen& screen, const MoveHistory& history);

}  // namespace kova
