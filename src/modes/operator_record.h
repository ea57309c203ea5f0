#pragma once

// The record format (kRecordRule, buildOperatorRecord) comes with this header.
#include "record/record_format.h"

namespace kova {

struct ProgramState;
class TextScreen;

// Key G of the study mode: asks for a comment and, unless the player cancels, appends the
// record of the position on screen to the record file. When the file cannot be written
// it beeps once and says so on the prompt's row, and returns true: the caller takes the
// notice away with clearSaveFailure when the next key comes. Nothing else on screen
// changes, and neither the position nor the history.
bool saveOperatorRecord(ProgramState& program);

// Blanks the prompt's row where a failed save's notice stands.
void clearSaveFailure(TextScreen& screen);

}  // namespace kova
