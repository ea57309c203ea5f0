#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/move_history.h"
#include "record/record_format.h"

namespace kova {

struct ProgramState;

// The operators of history entries 1..current, in order: the line of play that leads from
// entry 0 to the position on screen.
std::vector<std::string_view> operatorsToCurrent(const MoveHistory& history);

// Key G of the study mode: asks for a comment and, unless the player cancels, appends the
// record of the position on screen to the record file. When the file cannot be written
// it beeps once and says so on the prompt's row; nothing else on screen changes, and
// neither the position nor the history.
void saveOperatorRecord(ProgramState& program);

}  // namespace kova
