#pragma once

// The record format (kRecordRule, buildOperatorRecord) comes with this header.
#include "record/record_format.h"

#include "console/text_screen.h"
#include "modes/comment_prompt.h"
#include "modes/record_file.h"
#include "puzzle/game.h"

namespace kova {

// Key G of the study mode: asks for a comment and, unless the player cancels, appends the
// record of the game's position on screen to `records`. When the file cannot be written
// it beeps once and says so on the prompt's row, and returns true: the caller takes the
// notice away with clearSaveFailure when the next key comes. Nothing else on screen
// changes, and neither the position nor the history.
bool saveOperatorRecord(TextScreen& screen, const Game& game, RecordFile& records);
// The same, the prompt going on with `comment` and keeping it up to date as it is typed.
bool saveOperatorRecord(TextScreen& screen, const Game& game, RecordFile& records, OperatorComment& comment);

// The notice of a record that could not be written, on the prompt's row, without the beep.
void drawSaveFailure(TextScreen& screen);
// Blanks the prompt's row where a failed save's notice stands.
void clearSaveFailure(TextScreen& screen);

}  // namespace kova
