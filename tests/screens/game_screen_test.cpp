/*
 * Checks the game screen cell by cell: the fixed background with its frame and patches, and the
 * cross of two bands that is redrawn after a move. The fixture keeps a position, a goal and the
 * arm offsets; start() loads them and draws, and moveAndDraw() changes the position and draws
 * again. The expect helpers then compare the screen with colours and labels written out here. A
 * label is black where the position agrees with the goal and light grey where it does not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_device.h"
#include "console/text_screen.h"
#include "screens/game_screen.h"
#include "puzzle/piece_styles.h"
#include "puzzle/layouts.h"

namespace kova {

namespace {

const std::string kBoxTop = "\xC9\xCD\xCD\xCD\xCD\xBB";
const std::string kBoxBottom = "\xC8\xCD\xCD\xCD\xCD\xBC";

// A patch is two columns wide and one row high; row and column give its left cell.
struct Patch {
    int row;
    int column;
    int colour;
};
// Each patch stands where the label of a board cell outside the cross would be: (8, 16) is the
// label place of cell (2, 2), since 1 + 3 * 2 + 1 = 8 and 2 + 6 * 2 + 2 = 16. The colours are
// those of groups 1 to 4 in kPieceStyles, in that order.
const Patch kPatches[] = {{8, 16, 1}, {8, 34, 6}, {17, 16, 4}, {17, 34, 2}};

bool inFrame(int row, int col) { return row >= 3 && row <= 22 && col >= 6 && col <= 45; }

const Patch* patchAt(int row, int col) {
    for (const Patch& patch : kPatches)
        if (row == patch.row && (col == patch.column || col == patch.column + 1)) return &patch;
    return nullptr;
}

struct GameScreenTest : ::testing::Test {
    TestDevice device;
    TextScreen screen{device};
    Puzzle puzzle = Puzzle::Numbers;
    Board position{};
    Board goal{};
    BarOffsets offsets;

    void start(Puzzle played) {
        // The main menu leaves a 40-column screen behind.
        screen.selectTextMode();
        // The width and colours set here differ from those of the game screen, so anything
        // setUpGameScreen() failed to reset would show in the checks.
        screen.setWidth(40);
        screen.setColours(14, 4, 3);
        screen.clearScreen();
        puzzle = played;
        setUpGameScreen(screen);
        // Position and goal must be filled before drawBoard(), which takes both to choose the
        // label colours.
        loadLayouts(puzzle, position, goal);
        offsets = {1, 1};
        drawBoard(screen, position, goal, puzzle);
    }

    void moveAndDraw(std::string_view op) {
        // The move updates position and offsets together, so later moves must go through here too;
        // changing position alone would leave the offsets behind.
        applyMove(position, offsets, op);
        drawBoard(screen, position, goal, puzzle);
    }

    // Cell (row, col) of the board shows a light grey box on `colour` with `label` in
    // `labelColour`.
    void expectCell(int row, int col, const std::string& label, int colour, int labelColour) {
        // Board cells are 3 rows by 6 columns and count from 1, so cell (1, 1) would start at row
        // 4, column 8, just inside the frame and its margin. Cell (3, 2) starts at row 10, column
        // 14, with its label at row 11, columns 16 and 17.
        const int top = 1 + 3 * row;
        const int left = 2 + 6 * col;
        SCOPED_TRACE("cell (" + std::to_string(row) + ", " + std::to_string(col) + ")");
        EXPECT_EQ(screen.text(top, left, 6), kBoxTop);
        EXPECT_EQ(screen.text(top + 1, left, 6), "\xBA " + label + " \xBA");
        EXPECT_EQ(screen.text(top + 2, left, 6), kBoxBottom);
        for (int r = top; r < top + 3; ++r)
            for (int c = left; c < left + 6; ++c) {
                const bool isLabel = r == top + 1 && (c == left + 2 || c == left + 3);
                EXPECT_EQ(screen.cell(r, c).background, colour) << r << "," << c;
                EXPECT_EQ(screen.cell(r, c).foreground, isLabel ? labelColour : 7) << r << "," << c;
            }
    }

    // A solid light grey block; its blank label is black where the goal is empty too.
    void expectEmptyCell(int row, int col) { expectCell(row, col, "  ", 7, goal[row][col] == 0 ? 0 : 7); }

    // Everything of the screen outside the two bands: the blue background, the frame
    // and its cyan field, and the patches.
    void expectBackgroundOutsideBands() {
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col) {
                // The bands are board rows 3 and 4 (screen rows 10 to 15) and board columns 3 and
                // 4 (screen columns 20 to 31), each six cells long.
                const bool horizontalBand = row >= 10 && row <= 15 && col >= 8 && col <= 43;
                const bool verticalBand = row >= 4 && row <= 21 && col >= 20 && col <= 31;
                if (horizontalBand || verticalBand) continue;
                const Cell& cell = screen.cell(row, col);
                SCOPED_TRACE("screen (" + std::to_string(row) + ", " + std::to_string(col) + ")");
                // Patches are looked up before the frame because they lie inside it and would
                // otherwise be expected in cyan.
                if (const Patch* patch = patchAt(row, col)) {
                    EXPECT_EQ(cell.background, patch->colour);
                    EXPECT_EQ(cell.character, ' ');
                } else if (inFrame(row, col)) {
                    EXPECT_EQ(cell.background, 3);
                    EXPECT_EQ(cell.foreground, 1);
                } else {
                    EXPECT_EQ(cell.background, 1);
                    EXPECT_EQ(cell.character, ' ');
                }
                // Stops at the first bad cell instead of reporting up to 2000. A failure earlier
                // in the same test also ends the scan, after one cell.
                if (HasFailure()) return;
            }
    }
};

TEST_F(GameScreenTest, SetUpDrawsBlueScreenFrameAndPatches) {
    // Begins at 40 columns so that the width of 80 has to come from setUpGameScreen().
    screen.setWidth(40);
    setUpGameScreen(screen);

    EXPECT_EQ(screen.width(), 80);
    EXPECT_EQ(screen.border(), 1);

    const std::string top = "\xC9" + std::string(38, '\xCD') + "\xBB";
    const std::string side = "\xBA" + std::string(38, ' ') + "\xBA";
    const std::string bottom = "\xC8" + std::string(38, '\xCD') + "\xBC";
    EXPECT_EQ(screen.text(3, 6, 40), top);
    EXPECT_EQ(screen.text(22, 6, 40), bottom);
    for (int row = 4; row <= 21; ++row) {
        if (row == 8 || row == 17) continue;  // the patches lie inside
        EXPECT_EQ(screen.text(row, 6, 40), side) << row;
    }
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const Cell& cell = screen.cell(row, col);
            const Patch* patch = patchAt(row, col);
            const int expected = patch ? patch->colour : inFrame(row, col) ? 3 : 1;
            ASSERT_EQ(cell.background, expected) << row << "," << col;
            if (patch) {
                ASSERT_EQ(cell.character, ' ') << row << "," << col;
            }
        }
}

TEST_F(GameScreenTest, StudyStartShowsEveryNumberBlackOnItsColour) {
    start(Puzzle::Numbers);  // the study mode's start
    const struct {
        int row, col;
        const char* label;
        int colour;
    } pieces[] = {
        {2, 3, " 1", 1}, {2, 4, " 2", 6},  {3, 2, " 3", 1},  {3, 3, " 4", 1},  {3, 4, " 5", 6},  {3, 5, " 6", 6},
        {4, 2, " 7", 4}, {4, 3, " 8", 4},  {4, 4, " 9", 2},  {4, 5, "10", 2},  {5, 3, "11", 4},  {5, 4, "12", 2},
    };
    // Position and goal are equal at the start, so each label is black. These twelve pieces and
    // the eight empty cells below make up the whole cross.
    for (const auto& piece : pieces) expectCell(piece.row, piece.col, piece.label, piece.colour, 0);
    for (auto [row, col] : {std::pair{3, 1}, {4, 1}, {3, 6}, {4, 6}, {1, 3}, {1, 4}, {6, 3}, {6, 4}})
        expectEmptyCell(row, col);
    expectBackgroundOutsideBands();
}

TEST_F(GameScreenTest, MovesRedrawBandsAndLabelsFollowTheGoal) {
    start(Puzzle::Numbers);
    // Rows 3 and 4 slide one cell left: 6 goes from (3, 5) to (3, 4), where the goal has 5, so its
    // label turns light grey.
    moveAndDraw("x-");
    // The free cells move with the arm; every piece of rows 3-4 left its goal cell.
    for (auto [row, col] : {std::pair{3, 5}, {3, 6}, {4, 5}, {4, 6}}) expectEmptyCell(row, col);
    expectCell(3, 1, " 3", 1, 7);
    expectCell(4, 1, " 7", 4, 7);
    expectCell(3, 4, " 6", 6, 7);
    expectCell(2, 3, " 1", 1, 0);  // the vertical band outside the centre is unchanged
    expectCell(5, 4, "12", 2, 0);

    // Columns 3 and 4 slide one cell down, so 11 leaves (5, 3) for (6, 3), where the goal is
    // empty, and the free cell of column 3 is now (2, 3).
    moveAndDraw("y-");
    expectCell(6, 3, "11", 4, 7);
    expectEmptyCell(2, 3);
    expectEmptyCell(1, 4);

    // Back home: the numbers turn black again.
    moveAndDraw("y+");
    // The arms share the four centre cells, so the moves are undone last one first; x+ before y+
    // would not bring the pieces home.
    moveAndDraw("x+");
    expectCell(3, 2, " 3", 1, 0);
    expectCell(4, 5, "10", 2, 0);
    expectEmptyCell(3, 1);
    expectEmptyCell(3, 6);
    expectBackgroundOutsideBands();  // the corners and patches never change
}

TEST_F(GameScreenTest, ColoresDrawsTheGroupTables) {
    start(Puzzle::ColourGroups);
    const struct {
        int row, col, colour;
    } pieces[] = {
        {2, 3, 1}, {3, 2, 1}, {3, 3, 1}, {2, 4, 6}, {3, 4, 6}, {3, 5, 6},
        {4, 2, 4}, {4, 3, 4}, {5, 3, 4}, {4, 4, 2}, {4, 5, 2}, {5, 4, 2},
    };
    for (const auto& piece : pieces) expectCell(piece.row, piece.col, "  ", piece.colour, 0);
    // Group 1 moves from (3, 2) to (3, 3), which also wants group 1, and from (3, 3) to (3, 4),
    // which wants group 2. Only the second counts as out of place.
    moveAndDraw("x+");
    expectCell(3, 3, "  ", 1, 0);  // another piece of the same group: still correct
    expectCell(3, 4, "  ", 1, 7);
    expectCell(3, 6, "  ", 6, 7);
    expectEmptyCell(3, 2);
    expectBackgroundOutsideBands();
}

TEST(PieceStyles, TablesHoldTheirFixedValues) {
    const PieceStyles& styles = kPieceStyles;
    const std::string_view numberLabels[] = {"  ", " 1", " 2", " 3", " 4", " 5", " 6",
                                             " 7", " 8", " 9", "10", "11", "12"};
    const std::string_view fileLabels[] = {"  ", "01", "02", "03", "04", "05", "06",
                                           "07", "08", "09", "10", "11", "12"};
    // Index 0 is the empty cell, in light grey. A number has the colour of the group that fills
    // its goal cell: 7 and group 3 both stand at (4, 2) and both have colour 4.
    const int numberColours[] = {7, 1, 6, 1, 1, 6, 6, 4, 4, 2, 2, 4, 2};
    for (int i = 0; i <= 12; ++i) {
        EXPECT_EQ(styles.numberLabels[i], numberLabels[i]) << i;
        EXPECT_EQ(styles.fileLabels[i], fileLabels[i]) << i;
        EXPECT_EQ(styles.numberColours[i], numberColours[i]) << i;
    }
    const int groupColours[] = {7, 1, 6, 4, 2};
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(styles.groupLabels[i], "  ") << i;
        EXPECT_EQ(styles.groupColours[i], groupColours[i]) << i;
    }
}

}  // namespace

}  // namespace kova
