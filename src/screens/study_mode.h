#pragma once

#include "console/pc_key.h"
#include "console/text_screen.h"
#include "screens/game_command.h"
#include "saved/kept_game.h"
#include "saved/record_file.h"
#include "puzzle/game.h"
#include "puzzle/move_history.h"
#include "state/screen_state.h"

namespace kova {

// ESTUDIO: starts from the ordered cross, lists every move beside the board, steps back
// (A) and forth (S), starts over (O) and saves the operator on screen (G) to `records`,
// until Esc. The game screen stands in `state` as it is shown.
void playStudy(TextScreen& screen, Game& game, ScreenState& state, RecordFile& records);

// Takes up a study kept by an earlier run (checked by readKeptGame) on the screen it left:
// the move list, and the comment prompt with its text or the notice of a failed save.
void resumeStudy(TextScreen& screen, Game& game, ScreenState& state, const KeptGame& kept, RecordFile& records);

// The study mode's meaning of a key: its panel's hot keys (A, S, O to start over, G to
// save, in either case, and Esc) and the arrows.
GameCommand studyCommand(PcKey key);

// Draws the page of ten list entries that holds entry `current`, up to that entry; the
// rest of the page, and every row at entry 0, is blank.
void drawMoveList(TextScreen& screen, const MoveHistory& history);

}  // namespace kova
