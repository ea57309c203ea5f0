#pragma once

#include "console/key_code.h"
#include "console/text_screen.h"
#include "console/key_texts.h"
#include "puzzle/game.h"
#include "puzzle/move_history.h"

namespace kova {

struct ProgramState;

// ESTUDIO: starts from the ordered cross, lists every move beside the board, steps back
// (A) and forth (S), starts over (O) and saves the operator on screen (G), until Esc.
void playStudy(ProgramState& program);

// The study mode's meaning of a key (already normalized): the ordering game's keys, O to
// start over and G to save.
Action studyAction(const KeyTexts& keys, const KeyCode& key);

// Reads keys until one makes a move (or finds the history full) or is Esc, handling A, S,
// O and G on the way; returns the key text that ended it.
KeyCode handleStudyKeys(ProgramState& program);

// Draws the page of ten list entries that holds entry `current`, up to that entry; the
// rest of the page, and every row at entry 0, is blank.
void drawMoveList(TextScreen& screen, const MoveHistory& history);

}  // namespace kova
