#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/board.h"
#include "saved/record_format.h"

namespace kova {

// The six position rows of a board's record picture (between two kPictureFrame lines),
// each cell by its two-digit label ("  " when empty).
std::array<std::string, 6> pictureRows(const Board& board);

// A position read from six picture rows, or what is wrong with them: `row` is the
// picture row (1..6) the fault was found on, 0 when it concerns the whole picture.
struct PictureResult {
    bool ok = false;
    Board board{};
    BarOffsets offsets;
    int row = 0;
    std::string error;
};

// Reads the rows as the numbered puzzle (labels 01..12, each once) or, with `colours`,
// as the grouped one (labels 01..04, each three times). Refuses text that is not a
// picture row, labels out of range, a label too often or missing, pieces that do not
// form the two arms, and numbered arrangements that no sequence of moves reaches
// (puzzle/parity.h).
PictureResult readPicture(const std::array<std::string, 6>& rows, bool colours);

}  // namespace kova
