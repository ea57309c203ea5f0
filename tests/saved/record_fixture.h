#pragma once

#include <array>
#include <string>
#include <vector>

namespace kova {

// kova.txt records built byte by byte from the record format, as the game writes them.
namespace record_fixture {

using Rows = std::array<std::string, 6>;

inline const std::string kRule = "-------------------------------------";

inline const Rows kOrderedRows = {"#######       #######", "####### 01 02 #######", "#    03 04 05 06    #",
                                  "#    07 08 09 10    #", "####### 11 12 #######", "#######       #######"};

// After "x+" and "y+" (the format's worked example).
inline const Rows kExampleRows = {"####### 01 02 #######", "####### 03 04 #######", "#       07 08 05 06 #",
                                  "#       11 12 09 10 #", "#######       #######", "#######       #######"};

// After "x-" and "y-".
inline const Rows kLeftDownRows = {"#######       #######", "#######       #######", "# 03 04 01 02       #",
                                   "# 07 08 05 06       #", "####### 09 10 #######", "####### 11 12 #######"};

inline std::vector<std::string> recordLines(const std::string& comment, const Rows& finalRows,
                                            const std::vector<std::string>& moves) {
    std::vector<std::string> lines = {kRule, "Operador:" + comment, kRule, "", "#####################"};
    lines.insert(lines.end(), kOrderedRows.begin(), kOrderedRows.end());
    for (const char* text : {"#####################", "", "POSICION INICIAL", "", "", "#####################"}) lines.emplace_back(text);
    lines.insert(lines.end(), finalRows.begin(), finalRows.end());
    for (const char* text : {"#####################", "", "POSICION FINAL", "", "", "MOVIMIENTOS", "EJE"}) lines.emplace_back(text);
    lines.insert(lines.end(), moves.begin(), moves.end());
    lines.emplace_back("");
    lines.push_back(kRule);
    return lines;
}

inline std::string fileText(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

inline std::string recordText(const std::string& comment, const Rows& finalRows, const std::vector<std::string>& moves) {
    return fileText(recordLines(comment, finalRows, moves));
}

// Two sound records around a damaged one: record 1 (lines 1-34, comment with the code
// page 437 letter n-tilde), record 2 (lines 35-68, an unknown move on line 66), record 3
// (lines 69-106, six moves whose shortest equal is "x- y-").
inline std::string threeRecords() {
    return recordText("giro peque\xa4o", kExampleRows, {"x+", "y+"}) + recordText("roto", kExampleRows, {"x+", "z+"}) +
           recordText("", kLeftDownRows, {"x+", "y+", "y-", "x-", "x-", "y-"});
}

}  // namespace record_fixture

}  // namespace kova
