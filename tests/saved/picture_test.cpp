/*
 * Checks both directions of the record's picture: turning a board into six text rows, and reading
 * such rows back into a board plus its bar offsets. Boards built from a known layout, some then
 * moved, are compared with pictures written out by hand. A table of spoiled pictures then pins
 * down the row and the message each refusal reports.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "puzzle/layouts.h"
#include "saved/picture.h"

using namespace kova;

namespace {

using Rows = std::array<std::string, 6>;

// A row is 21 characters: '#', a space, six cells of three characters, then '#'. The label of
// column c starts at index 3c - 1, so 01 in the second row, at index 8, is in column 3.
const Rows kOrderedRows = {"#######       #######", "####### 01 02 #######", "#    03 04 05 06    #",
                           "#    07 08 09 10    #", "####### 11 12 #######", "#######       #######"};

// The worked example of the record format: "x+" then "y+" from the ordered cross.
const Rows kExampleRows = {"####### 01 02 #######", "####### 03 04 #######", "#       07 08 05 06 #",
                           "#       11 12 09 10 #", "#######       #######", "#######       #######"};

}  // namespace

TEST(RecordPicture, RowsOfKnownPositions) {
    EXPECT_EQ(pictureRows(boardFromGrid(layoutsOf(Puzzle::Numbers).start)), kOrderedRows);
    Board board = boardFromGrid(layoutsOf(Puzzle::Numbers).start);
    BarOffsets offsets;
    applyMove(board, offsets, "x+");
    applyMove(board, offsets, "y+");
    // "x+" slides the horizontal arm one cell right, so column 3 reads 01, 03, 07, 11 downwards;
    // "y+" then lifts that column by one, which puts 01 in the top row and 07 in the third.
    EXPECT_EQ(pictureRows(board), kExampleRows);

    // The offsets are not passed in: the reader has to work them out from where the arms lie.
    const PictureResult read = readPicture(kExampleRows, false);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.board, board);
    EXPECT_EQ(read.offsets, offsets);
}

TEST(RecordPicture, GroupedRows) {
    const Rows grouped = {"#######       #######", "####### 01 02 #######", "#    01 01 02 02    #",
                          "#    03 03 04 04    #", "####### 03 04 #######", "#######       #######"};
    const PictureResult read = readPicture(grouped, true);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.board, boardFromGrid(kGroupedCross));
    EXPECT_EQ(read.offsets, BarOffsets{});
    // An odd arrangement is fine when alike pieces can be exchanged.
    Rows swapped = grouped;
    // Exchanging 01 and 02 keeps three of each label. The same exchange with numbered pieces is
    // refused below for its parity.
    swapped[1] = "####### 02 01 #######";
    EXPECT_TRUE(readPicture(swapped, true).ok);
}

TEST(RecordPicture, MalformedPicturesAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> edits;  // picture row (1..6), its new text
        // Picks both the starting picture and the reading mode.
        bool colours;
        // Counted from 1; 0 when the fault belongs to the picture as a whole, such as a missing
        // piece.
        int errorRow;
        const char* message;
    };
    // Some edits break two rules, and the expected message shows which is reported: a second 03 in
    // row 5 also removes 12, yet the repeat is what counts.
    const Case cases[] = {
        {"short row", {{3, "#    03 04 05 06   #"}}, false, 3, "no tiene la forma"},
        {"frame broken", {{1, "######=       #######"}}, false, 1, "no tiene la forma"},
        {"label beyond 12", {{2, "####### 13 02 #######"}}, false, 2, "etiqueta \u00ab13\u00bb en la columna 3"},
        {"label not a number", {{4, "#    07 0x 09 10    #"}}, false, 4, "etiqueta \u00ab0x\u00bb en la columna 3"},
        {"label zero", {{4, "#    07 00 09 10    #"}}, false, 4, "etiqueta \u00ab00\u00bb"},
        {"a label twice", {{5, "####### 11 03 #######"}}, false, 5, "la pieza 03 aparece m\u00e1s de una vez (tambi\u00e9n en la fila 3)"},
        {"a piece missing", {{5, "####### 11    #######"}}, false, 0, "falta la pieza 12"},
        {"piece off the vertical arm", {{1, "####### 12    #######"}, {5, "####### 11    #######"}}, false, 0, "brazo vertical"},
        {"horizontal arm with a gap", {{3, "# 03    04 05 06    #"}}, false, 0, "brazo horizontal"},
        {"horizontal rows disagree", {{3, "# 03 04 05 06       #"}}, false, 0, "brazo horizontal"},
        {"two pieces exchanged", {{2, "####### 02 01 #######"}}, false, 0, "paridad"},
        {"colour label beyond 04", {{2, "####### 05 02 #######"}}, true, 2, "las piezas van de 01 a 04"},
        {"a colour four times", {{2, "####### 01 01 #######"}}, true, 3, "la pieza 01 aparece m\u00e1s de 3 veces"},
    };
    const Rows grouped = {"#######       #######", "####### 01 02 #######", "#    01 01 02 02    #",
                          "#    03 03 04 04    #", "####### 03 04 #######", "#######       #######"};
    for (const Case& c : cases) {
        // A fresh copy for each case, so edits don't carry over.
        Rows rows = c.colours ? grouped : kOrderedRows;
        for (const auto& [row, text] : c.edits) rows[static_cast<std::size_t>(row - 1)] = text;
        const PictureResult read = readPicture(rows, c.colours);
        EXPECT_FALSE(read.ok) << c.what;
        EXPECT_EQ(read.row, c.errorRow) << c.what;
        EXPECT_NE(read.error.find(c.message), std::string::npos) << c.what << ": " << read.error;
    }
}
