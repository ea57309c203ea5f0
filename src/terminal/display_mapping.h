#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kova {

// How the PC text screen maps onto a terminal: where it is placed, which glyphs and
// colours its cells become. Pure functions, kept apart from the terminal library so that
// they can be checked by tables.

inline constexpr int kTerminalRowsNeeded = 25;
inline constexpr int kTerminalColumnsNeeded = 80;  // both widths fill 80 terminal columns

// The terminal cell (0-based) of the screen's top-left cell, centring the 80 x 25 area.
struct ScreenPlacement {
    int top;
    int left;
    bool operator==(const ScreenPlacement&) const = default;
};
ScreenPlacement screenPlacement(int terminalRows, int terminalColumns);

bool terminalFitsScreen(int terminalRows, int terminalColumns);

// The terminal cell (0-based) of screen cell (row, column) of a `width`-column screen
// (1-based; in 40-column mode a cell is two terminal columns, its left one counts).
struct TerminalCell {
    int y;
    int x;
    bool operator==(const TerminalCell&) const = default;
};
TerminalCell terminalCellOf(ScreenPlacement placement, int width, int row, int column);

// The largest terminal the screen is placed in. A bigger window counts as this big: the
// screen shows centred in its top-left part, and nothing is kept for the cells beyond.
inline constexpr int kMaxTerminalRows = 1000;
inline constexpr int kMaxTerminalColumns = 1000;
struct TerminalSize {
    int rows;
    int columns;
    bool operator==(const TerminalSize&) const = default;
};
TerminalSize boundedTerminalSize(int terminalRows, int terminalColumns);

// The two terminal columns of a cell in 40-column mode, as code page 437 codes: the
// character, then a blank, or the horizontal line that keeps a line going to the right.
struct WideCell {
    unsigned char left;
    unsigned char right;
    bool operator==(const WideCell&) const = default;
};
WideCell wideCell(unsigned char character);

// The terminal's colour index for PC colour 0..15, by how many colours the terminal has:
// the xterm-256 entry nearest to the VGA colour with 256 or more, the ANSI colour with 16,
// the ANSI colour of the dark half with 8 (the caller adds bold for 8..15).
int terminalColour(int pcColour, int terminalColours);

// Without colours: whether a foreground on a background is best shown in reverse video
// (dark text on a lighter ground, like the menu's highlighted entry).
bool monochromeReverse(int foreground, int background);

// Without colours: the attributes of a cell. Bright foregrounds are bold, dark text on a
// lighter ground is reversed, and the backgrounds that only the pieces use (brown, red and
// green; blue is also the screen's own ground) each have an attribute of their own, so that
// the colour groups of COLORES stay apart: brown bold, red reversed, green underlined.
struct MonochromeLook {
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    bool operator==(const MonochromeLook&) const = default;
};
MonochromeLook monochromeLook(int foreground, int background);

// Without colours: what a cell shows. A blank, or a character in its ground's own colour,
// shows only its ground, whatever its foreground, as it does in colour: the light grounds
// (light grey, cyan) reversed, each ground that only the pieces use (brown, red, green) a
// shade of its own (code page 437 light, medium and dark shade), the others plain. So a
// piece looks the same wherever it stands and the reference patches show their groups'
// shades. One exception: the lines of an empty cell's box (light grey on light grey) stay,
// reversed, so that an empty cell is a hollow slot in the reversed field, like no piece.
// Other characters keep theirs and take monochromeLook.
struct MonochromeCell {
    unsigned char character;
    MonochromeLook look;
    bool operator==(const MonochromeCell&) const = default;
};
MonochromeCell monochromeCell(unsigned char character, int foreground, int background);

// What stands for a code page 437 character where the terminal cannot show Unicode: a
// line-drawing or symbol character of the terminal library, else an ASCII character.
enum class LineGlyph {
    None, HLine, VLine, UpperLeft, UpperRight, LowerLeft, LowerRight, LeftTee, RightTee, TopTee, BottomTee,
    Cross, Block, Board, Bullet, Degree, PlusMinus, LessEqual, GreaterEqual, Pi, Sterling, Diamond,
    UpArrow, DownArrow, LeftArrow, RightArrow,
};
struct NarrowGlyph {
    LineGlyph line;  // None: use `ascii`
    char ascii;      // the ASCII stand-in (for line characters the library has its own)
};
NarrowGlyph narrowGlyph(unsigned char character);

// The notice shown while the terminal is too small, and its words wrapped into lines of at
// most `columns` characters (a word longer than that is cut).
std::u32string tooSmallNotice(bool unicode);
// Shown below it where there is room: how to leave meanwhile.
std::u32string tooSmallLeaveHint(bool unicode);
std::vector<std::u32string> wrapWords(std::u32string_view text, int columns);

}  // namespace kova
