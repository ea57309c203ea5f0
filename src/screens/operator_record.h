#pragma once

// The record format (kRecordRule, buildOperatorRecord) comes with this header.
#include "saved/record_format.h"

#include "console/text_screen.h"
#include "screens/comment_prompt.h"
#include "saved/record_file.h"
#include "puzzle/game.h"
#include "state/screen_state.h"

namespace kova {

// Key G of the study mode, once `row` shows the prompt (with the text to go on from): asks
// for a comment and, unless the player cancels, appends the record of the game's position on
// screen to `records`. `row` then tells how it ended: saved, cancelled, or (when the file
// cannot be written, which beeps once and says so on the prompt's row) the notice, which the
// caller takes away with clearSaveFailure when the next key comes. Nothing else on screen
// changes, and neither the position nor the history.
void saveOperatorRecord(TextScreen& screen, const Game& game, RecordFile& records, PromptRow& row);

// The notice of a record that could not be written, on the prompt's row, without the beep.
void drawSaveFailure(TextScreen& screen);
// Blanks the prompt's row where a failed save's notice stands.
void clearSaveFailure(TextScreen& screen);

}  // namespace kova
