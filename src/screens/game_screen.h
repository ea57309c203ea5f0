#pragma once

#include <cstdint>
#include <string_view>

#include "console/text_screen.h"
#include "language/translate.h"
#include "puzzle/board.h"
#include "puzzle/game.h"

namespace kova {

// Where the 80-column game screen puts things; shared by the board drawing and the modes'
// side panels.
struct GameScreenLayout {
    std::int16_t boardTop = 1;      // row origin of the frame, the cells and the patches
    std::int16_t boardLeft = 2;     // column origin of the same
    std::int16_t listTop = 5;       // row origin of the study mode's move list
    std::int16_t panelColumn = 60;  // column of the side panel texts
};
inline constexpr GameScreenLayout kGameScreen{};

// The rows of the score (--marcador) on the panel, from its column: while playing the moves,
// the time and the deal's code; once solved, beside the banner, the optimum, the best
// results and the games solved, and on the last row (from column 1) a notice about the
// kept results.
struct ScoreRows {
    int moves = 2;
    int time = 3;
    int code = 4;
    int optimum = 22;
    int best = 23;
    int solved = 24;
    int notice = 25;
};
inline constexpr ScoreRows kScoreRows{};

// The solved banner's texts, beside the board from column panelColumn - 3: its title on row
// 18 (blinking), then on rows 20 and 21 what leaves it.
// TRANSLATORS: the blinking solved banner, row 18 from column 57: at most 24 columns.
inline constexpr const char* kBannerTitle = N_("R E S U E L T O");
// TRANSLATORS: the solved banner, row 20 from column 57, above "  R E T U R N ": at most 24
// columns.
inline constexpr const char* kBannerPrompt = N_("     Pulsa");
inline constexpr std::string_view kBannerKey = "  R E T U R N ";

// The board cell (row, column, 1..6 on the board) that draws screen cell (row, column);
// the same grid continues past the board, so places off it are outside 1..6.
struct BoardPlace {
    int row;
    int col;
};
BoardPlace boardPlaceAt(int row, int column);

// What the board shows besides the pieces' colours; the default shows nothing more.
struct BoardLook {
    // Each colour group's mark (kGroupMarks) in its pieces' centre and on its reference
    // patch, for telling the groups apart without their colours. Numbers are not marked.
    bool groupMarks = false;
};

// Starts a playing mode's screen: 80 columns cleared to blue, the cyan frame and the four
// reference patches. The board itself is drawn once the game has its position.
void setUpGameScreen(TextScreen& screen, BoardLook look = {});

// Draws every cell of both bands of `position`: the horizontal band column by column,
// then the vertical band row by row (the centre block twice). `puzzle` chooses the
// pieces' look: colour groups the group tables, numbers the number tables.
void drawBoard(TextScreen& screen, const Board& position, const Board& goal, Puzzle puzzle, BoardLook look = {});
// The same for the game's position, goal and puzzle; the focus goes to the arm that moved
// last (armFocus).
void drawBoard(TextScreen& screen, const Game& game, BoardLook look = {});

// Draws cell (row, col), 1..6 each and in a band: a light grey double-line box on the
// cell's colour with its label, black when the cell holds its goal value, light grey
// otherwise. The cell's value is within the table of the puzzle, as every layout keeps it.
void drawCell(TextScreen& screen, const Board& position, const Board& goal, Puzzle puzzle, int row, int col,
              BoardLook look = {});

// The screen cell that stands for the arm moved last to reach the game's position (the
// horizontal one at entry 0): the label of its first piece, the leftmost or the topmost.
struct ScreenCell {
    int row;
    int column;
    bool operator==(const ScreenCell&) const = default;
};
ScreenCell armFocus(const Game& game);

}  // namespace kova
