#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/move_history.h"

namespace kova {

struct ProgramState;

// The line of 37 hyphens that opens and closes every record.
inline constexpr std::string_view kRecordRule = "-------------------------------------";

// The two-character labels of the cell values 0..12 in the record's pictures.
using FileLabels = std::array<std::string_view, 13>;

// The whole record as it goes into the file, every line ended by CR LF: the comment, the
// picture of the ordered start, the picture of `position`, and one line per operator.
std::string buildOperatorRecord(std::string_view comment, const Board& position, const FileLabels& labels,
                                const std::vector<std::string_view>& operators);

// Key G of the study mode: asks for a comment and, unless the player cancels, appends the
// record of the position on screen to the record file. When the file cannot be written
// it beeps once and says so on the prompt's row; nothing else on screen changes, and
// neither the position nor the history.
void saveOperatorRecord(ProgramState& program);

}  // namespace kova
