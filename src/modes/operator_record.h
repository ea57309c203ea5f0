#pragma once

// The record format (kRecordRule, buildOperatorRecord) comes with this header.
#include "record/record_format.h"

#include "console/text_screen.h"
#include "modes/record_file.h"
#include "puzzle/game.h"

namespace kova {

// Key G of the study mode: asks for a comment and, unless the player cancels, appends the
// record of the game's position on screen to `records`. When the file cannot be written
// it beeps once and says so on the prompt's row; nothing else on screen changes, and
// neither the position nor the history.
void saveOperatorRecord(TextScreen& screen, const Game& game, RecordFile& records);

}  // namespace kova
