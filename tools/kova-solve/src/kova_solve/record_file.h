#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kova_solve/geometry.h"

namespace kova::solve {

inline constexpr std::string_view kRecordRule = "-------------------------------------";

// One operator record of a kova.txt file as read and checked: its number (1 for the
// first record), its first line, the comment (code page 437 bytes), the moves and the
// final position. A record that is malformed or whose moves do not lead to its final
// picture has `error` set, with `errorLine` the line where the fault was found.
struct RecordEntry {
    int number = 0;
    int firstLine = 0;
    std::string comment;
    std::vector<int> moves;
    CrossState finalState;
    int errorLine = 0;
    std::string error;
};

// The lines of a text file: lines end with CR LF or LF alone; a byte 26 among the last
// 128 bytes ends the text there (the game writes its next record over it).
std::vector<std::string> textLines(std::string_view bytes);

// Every record of a kova.txt file, in order. A damaged record is reported and reading
// goes on at the next line that opens a record (the rule, then "Operador:"); blank
// lines between records are skipped, any other text there counts as a damaged record.
std::vector<RecordEntry> readRecordFile(std::string_view bytes);

}  // namespace kova::solve
