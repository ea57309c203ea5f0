/*
 * Draws the cross-shaped board on the text screen and converts between board cells and screen
 * places. setUpGameScreen comes first, because it clears the screen before drawing the frame and
 * the reference patches; drawBoard can then be repeated for each new position and goes through
 * drawCell for the cells of both bands. Everything is placed from the origin in kGameScreen on a
 * grid of cells three rows high and six columns wide, so drawCell, boardPlaceAt and armFocus have
 * to change together if that grid does.
 */
#include "screens/game_screen.h"

#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "puzzle/layouts.h"
#include "puzzle/piece_styles.h"

namespace kova {

namespace {

// Code page 437 double-line box characters.
constexpr char kTopLeft = '\xC9';
constexpr char kTopRight = '\xBB';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';
constexpr char kHorizontal = '\xCD';
constexpr char kVertical = '\xBA';

// Six cells of six columns plus one blank column on either side: 6 * 6 + 2 = 38.
constexpr int kFrameInside = 38;

std::string boxRow(char left, char fill, char right, int inside) {
    return left + std::string(static_cast<std::size_t>(inside), fill) + right;
}

const std::string kFrameTop = boxRow(kTopLeft, kHorizontal, kTopRight, kFrameInside);
const std::string kFrameSide = boxRow(kVertical, ' ', kVertical, kFrameInside);
const std::string kFrameBottom = boxRow(kBottomLeft, kHorizontal, kBottomRight, kFrameInside);

constexpr std::string_view kCellTop = "\xC9\xCD\xCD\xCD\xCD\xBB";
constexpr std::string_view kCellMiddle = "\xBA    \xBA";
constexpr std::string_view kCellBottom = "\xC8\xCD\xCD\xCD\xCD\xBC";

constexpr std::string_view kPatch = "  ";

void printAt(TextScreen& screen, int row, int column, std::string_view text) {
    screen.moveCursor(row, column);
    screen.printLine(text);
}

void drawFrame(TextScreen& screen, const GameScreenLayout& layout) {
    const int left = layout.boardLeft + 4;
    screen.setColours(1, 3);
    printAt(screen, layout.boardTop + 2, left, kFrameTop);
    // Eighteen rows enclose six cells of three rows each. Each side row also prints blanks across
    // the interior, so the frame has to be drawn before the patches and the cells.
    for (int i = 3; i <= 20; ++i) printAt(screen, layout.boardTop + i, left, kFrameSide);
    printAt(screen, layout.boardTop + 21, left, kFrameBottom);
}

// Each patch shows its group's colour in the empty corner cell next to the group's home
// quadrant, where that cell's label would be.
void drawReferencePatches(TextScreen& screen, const GameScreenLayout& layout, BoardLook look) {
    const struct {
        int row;
        int column;
    } places[] = {
        {layout.boardTop + 7, layout.boardLeft + 14},
        {layout.boardTop + 7, layout.boardLeft + 32},
        {layout.boardTop + 16, layout.boardLeft + 14},
        {layout.boardTop + 16, layout.boardLeft + 32},
    };
    for (int group = 1; group <= 4; ++group) {
        const GroupMark& mark = kGroupMarks[static_cast<std::size_t>(group)];
        // Without marks the patch is two blanks, so only the background shows and the text colour
        // has no effect.
        screen.setColours(look.groupMarks ? mark.colour : 1, kPieceStyles.groupColours[group]);
        printAt(screen, places[group - 1].row, places[group - 1].column, look.groupMarks ? mark.label : kPatch);
    }
}

}  // namespace

BoardPlace boardPlaceAt(int row, int column) {
    // Cell (r, c) spans rows boardTop + 3r .. + 2 and columns boardLeft + 6c .. + 5.
    const auto floorDivide = [](int value, int by) { return value >= 0 ? value / by : -((-value + by - 1) / by); };
    // Integer division rounds towards zero, which would put places just above or left of the
    // origin in cell 0. Rounding down gives screen row 0 the cell -((1 + 2) / 3) = -1, while
    // screen row 4 gives 3 / 3 = 1.
    return {floorDivide(row - kGameScreen.boardTop, 3), floorDivide(column - kGameScreen.boardLeft, 6)};
}

void setUpGameScreen(TextScreen& screen, BoardLook look) {
    screen.selectTextMode();
    screen.setWidth(80);
    screen.setColours(7, 1, 1);
    screen.clearScreen();
    drawFrame(screen, kGameScreen);
    drawReferencePatches(screen, kGameScreen, look);
}

void drawBoard(TextScreen& screen, const Board& position, const Board& goal, Puzzle puzzle, BoardLook look) {
    for (int col = 1; col <= 6; ++col)
        for (int row = 3; row <= 4; ++row) drawCell(screen, position, goal, puzzle, row, col, look);
    for (int row = 1; row <= 6; ++row)
        for (int col = 3; col <= 4; ++col) drawCell(screen, position, goal, puzzle, row, col, look);
}

void drawBoard(TextScreen& screen, const Game& game, BoardLook look) {
    drawBoard(screen, game.position(), game.goal(), game.puzzle(), look);
    const ScreenCell focus = armFocus(game);
    screen.setFocus(focus.row, focus.column);
}

ScreenCell armFocus(const Game& game) {
    const MoveHistory& history = game.history();
    const std::string_view op = history.entry(history.current()).opText();
    // An entry whose text is neither of the two vertical moves counts as horizontal.
    const bool vertical = op == kMoveUp || op == kMoveDown;
    const BarOffsets& offsets = game.offsets();
    // The label of cell (row, col) starts two columns into its box, one row down.
    const auto labelOf = [](int row, int col) {
        return ScreenCell{kGameScreen.boardTop + 3 * row + 1, kGameScreen.boardLeft + 6 * col + 2};
    };
    // The bands are fixed at row 3 and column 3, so the offset alone moves the focus. With xOffset
    // 1 it is cell (3, 2): screen row 1 + 9 + 1 = 11, column 2 + 12 + 2 = 16.
    return vertical ? labelOf(offsets.yOffset + 1, 3) : labelOf(3, offsets.xOffset + 1);
}

void drawCell(TextScreen& screen, const Board& position, const Board& goal, Puzzle puzzle, int row, int col,
              BoardLook look) {
    const int value = position[row][col];
    int labelColour = value == goal[row][col] ? 0 : 7;
    const PieceStyles& styles = kPieceStyles;
    const bool grouped = puzzle == Puzzle::ColourGroups;
    const int colour = grouped ? styles.groupColours[value] : styles.numberColours[value];
    std::string_view label = grouped ? styles.groupLabels[value] : styles.numberLabels[value];
    // Value 0 keeps the label from the table, and so do numbers even when the look asks for marks.
    if (grouped && look.groupMarks && value != 0) {
        // A mark looks the same wherever its piece stands, as the blank label of COLORES does.
        label = kGroupMarks[static_cast<std::size_t>(value)].label;
        labelColour = kGroupMarks[static_cast<std::size_t>(value)].colour;
    }

    const int top = kGameScreen.boardTop + 3 * row;
    const int left = kGameScreen.boardLeft + 6 * col;
    screen.setColours(7, colour);
    printAt(screen, top, left, kCellTop);
    printAt(screen, top + 1, left, kCellMiddle);
    printAt(screen, top + 2, left, kCellBottom);
    // The label goes on last, over the blanks of the middle row; printed before the box, it would
    // be wiped out.
    screen.setColours(labelColour, colour);
    printAt(screen, top + 1, left + 2, label);
}

}  // namespace kova
