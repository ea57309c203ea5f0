/*
 * Draws the PC screen into the library's standard window and sends it. present() copies the
 * changed rows into cells_ and paints from that copy, so that repaintFromScratch() can redraw
 * after a resize without a TextScreen at hand. Painting goes down from whole screen to row to
 * put(), which writes one terminal cell, and flush() sends the result. The free functions settle
 * the size that all of this relies on: takeTerminal() at the start and fitToWindow() later keep
 * LINES and COLS within the bound.
 */
#include "terminal/screen_painter.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/cp437.h"
#include "terminal/display_mapping.h"
#include "terminal/terminal_type.h"

namespace kova {

namespace {

// The ACS_ names read a table that the library fills when it starts, so they are looked up at each
// call and cannot be compile-time constants.
chtype lineCharacter(LineGlyph glyph) {
    switch (glyph) {
        case LineGlyph::HLine: return ACS_HLINE;
        case LineGlyph::VLine: return ACS_VLINE;
        case LineGlyph::UpperLeft: return ACS_ULCORNER;
        case LineGlyph::UpperRight: return ACS_URCORNER;
        case LineGlyph::LowerLeft: return ACS_LLCORNER;
        case LineGlyph::LowerRight: return ACS_LRCORNER;
        case LineGlyph::LeftTee: return ACS_LTEE;
        case LineGlyph::RightTee: return ACS_RTEE;
        case LineGlyph::TopTee: return ACS_TTEE;
        case LineGlyph::BottomTee: return ACS_BTEE;
        case LineGlyph::Cross: return ACS_PLUS;
        case LineGlyph::Block: return ACS_BLOCK;
        case LineGlyph::Board: return ACS_CKBOARD;
        case LineGlyph::Bullet: return ACS_BULLET;
        case LineGlyph::Degree: return ACS_DEGREE;
        case LineGlyph::PlusMinus: return ACS_PLMINUS;
        case LineGlyph::LessEqual: return ACS_LEQUAL;
        case LineGlyph::GreaterEqual: return ACS_GEQUAL;
        case LineGlyph::Pi: return ACS_PI;
        case LineGlyph::Sterling: return ACS_STERLING;
        case LineGlyph::Diamond: return ACS_DIAMOND;
        case LineGlyph::UpArrow: return ACS_UARROW;
        case LineGlyph::DownArrow: return ACS_DARROW;
        case LineGlyph::LeftArrow: return ACS_LARROW;
        case LineGlyph::RightArrow: return ACS_RARROW;
        case LineGlyph::None: break;
    }
    return ' ';
}

// Returns a copy, because a later setenv() or unsetenv() may invalidate what getenv() points to.
// An unset variable stays distinct from an empty one, so that restoreEnvironment() can remove it
// again.
std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restoreEnvironment(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
}

}  // namespace

void ScreenPainter::present(const TextScreen& screen) {
    // A new width moves the columns of every row, and a new border colour changes cells that
    // belong to no row, so the dirty rows alone would not cover either.
    const bool everything = repaintAll_ || !haveModel_ || screen.layoutChanged() || screen.width() != width_ ||
                            screen.border() != border_;
    width_ = screen.width();
    border_ = screen.border();
    focusRow_ = screen.focusRow();
    focusColumn_ = screen.focusColumn();
    const auto& dirty = screen.dirtyRows();
    for (int row = 1; row <= kScreenRows; ++row) {
        if (!everything && !dirty.test(row - 1)) continue;
        for (int column = 1; column <= kMaxColumns; ++column) cells_[row - 1][column - 1] = screen.cell(row, column);
    }
    haveModel_ = true;
    if (everything) {
        // This path chooses the notice by itself when the screen does not fit. The row-by-row path
        // then paints nothing, though cells_ has still taken the changes for a later repaint.
        paintEverything();
        repaintAll_ = false;
    } else if (terminalFitsScreen(LINES, COLS)) {
        for (int row = 1; row <= kScreenRows; ++row)
            if (dirty.test(row - 1)) paintRow(row);
    }
    // After the painting and before the flush, since writing cells moves the window's cursor as
    // well.
    placeCursor();
    flush();
}

void ScreenPainter::repaintFromScratch() {
    // Makes the next doupdate() clear the terminal and redraw it whole, rather than send only the
    // differences from what the library believes is shown.
    clearok(curscr, TRUE);
    repaintAll_ = true;
    // With nothing presented yet there is nothing to paint from; repaintAll_ stays set, so the
    // first present() paints everything.
    if (!haveModel_) return;
    paintEverything();
    repaintAll_ = false;
    placeCursor();
    flush();
}

void ScreenPainter::setCursorOnFocus(bool on) {
    cursorOnFocus_ = on;
    // With leaveok on, a refresh may leave the cursor wherever drawing ended. It has to be off for
    // the position set by placeCursor() to reach the terminal.
    leaveok(stdscr, on ? FALSE : TRUE);
    curs_set(on ? 1 : 0);
}

// With the cursor on the focus, it goes to the focus's cell, or to the screen's first cell
// when nothing has the focus (the notice's first cell while it stands in).
void ScreenPainter::placeCursor() const {
    if (!cursorOnFocus_) return;
    if (!terminalFitsScreen(LINES, COLS)) {
        wmove(stdscr, 0, 0);
        return;
    }
    const TerminalCell at =
        terminalCellOf(screenPlacement(LINES, COLS), width_, focusRow_ ? focusRow_ : 1, focusColumn_ ? focusColumn_ : 1);
    wmove(stdscr, at.y, at.x);
}

void ScreenPainter::flush() {
    wnoutrefresh(stdscr);
    doupdate();
}

// Puts one code page 437 character at terminal cell (y, x).
void ScreenPainter::put(int y, int x, unsigned char character, Look look) const {
    if (protectBlanks_) look.attributes |= A_PROTECT;
    if (unicode_) {
        const wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(character)), L'\0'};
        cchar_t glyph;
        setcchar(&glyph, text, look.attributes, static_cast<short>(look.pair), nullptr);
        mvwadd_wch(stdscr, y, x, &glyph);
    } else {
        const NarrowGlyph narrow = narrowGlyph(character);
        // Through unsigned char, because a negative char would extend its sign into the attribute
        // and colour bits.
        chtype shown = static_cast<unsigned char>(narrow.ascii);
        if (narrow.line != LineGlyph::None) shown = lineCharacter(narrow.line);
        // COLOR_PAIR() has room for pairs 0..255 in these bits; the highest that TerminalColours
        // uses, 144, fits.
        mvwaddch(stdscr, y, x, shown | look.attributes | COLOR_PAIR(look.pair));
    }
}

// Callers check first that the screen fits the terminal, as the placement is used here without a
// test.
void ScreenPainter::paintRow(int row) const {
    const ScreenPlacement at = screenPlacement(LINES, COLS);
    const int y = at.top + row - 1;
    for (int column = 1; column <= width_; ++column) {
        const auto [character, look] = colours_.shownCell(cells_[row - 1][column - 1]);
        if (width_ == kMaxColumns) {
            put(y, at.left + column - 1, character, look);
        } else {
            // With at.left at 10, column 3 fills terminal columns 14 and 15. pcCellAt() undoes the
            // same doubling for the mouse.
            const WideCell halves = wideCell(character);
            put(y, at.left + 2 * (column - 1), halves.left, look);
            put(y, at.left + 2 * (column - 1) + 1, halves.right, look);
        }
    }
}

void ScreenPainter::paintBorder() const {
    const ScreenPlacement at = screenPlacement(LINES, COLS);
    const Look look = colours_.borderLook(border_);
    for (int y = 0; y < LINES; ++y)
        for (int x = 0; x < COLS; ++x) {
            // The screen's own cells are left to paintRow(); a terminal of exactly the needed size
            // has no border at all.
            const bool inside = y >= at.top && y < at.top + kTerminalRowsNeeded && x >= at.left &&
                                x < at.left + kTerminalColumnsNeeded;
            if (!inside) put(y, x, ' ', look);
        }
}

void ScreenPainter::paintNotice() const {
    const Look look = colours_.lookOf(7, 0, false);
    for (int y = 0; y < LINES; ++y)
        for (int x = 0; x < COLS; ++x) put(y, x, ' ', look);
    auto lines = wrapWords(tooSmallNotice(unicode_), COLS);
    const auto hint = wrapWords(tooSmallLeaveHint(unicode_), COLS);
    // The hint is added only if it fits whole, with a blank line before it: 3 lines of notice and
    // 2 of hint need 6 rows.
    if (static_cast<int>(lines.size() + 1 + hint.size()) <= LINES) {
        lines.emplace_back();
        lines.insert(lines.end(), hint.begin(), hint.end());
    }
    // Six lines on 10 rows start at row 2. If there are more lines than rows, they start at the
    // top and the loop cuts off the last ones.
    const int first = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
    // The string call below takes no look of its own, so it is set on the window.
    wattr_set(stdscr, look.attributes, static_cast<short>(look.pair), nullptr);
    for (std::size_t i = 0; i < lines.size() && first + static_cast<int>(i) < LINES; ++i) {
        const std::wstring line(lines[i].begin(), lines[i].end());
        const int x = std::max(0, (COLS - static_cast<int>(line.size())) / 2);
        mvwaddnwstr(stdscr, first + static_cast<int>(i), x, line.c_str(), static_cast<int>(line.size()));
    }
}

void ScreenPainter::paintEverything() const {
    if (!terminalFitsScreen(LINES, COLS)) {
        paintNotice();
        return;
    }
    paintBorder();
    for (int row = 1; row <= kScreenRows; ++row) paintRow(row);
}

// The library would otherwise allocate for every cell of a larger window, and overflow past
// 32767 rows or columns.
void fitToWindow() {
    winsize size{};
    // A size of zero means that the system does not know it, as on a serial line; the library's
    // own size then stands.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
    const TerminalSize bounded = boundedTerminalSize(size.ws_row, size.ws_col);
    if (bounded.rows != LINES || bounded.columns != COLS) resizeterm(bounded.rows, bounded.columns);
}

// The bounded size goes through LINES and COLUMNS, which the library prefers to the
// window's size, so that it never allocates for the whole window; the user's own values
// are restored.
SCREEN* takeTerminal() {
    winsize size{};
    const bool tooBig = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
                        boundedTerminalSize(size.ws_row, size.ws_col) != TerminalSize{size.ws_row, size.ws_col};
    if (!tooBig) return newterm(nullptr, stdout, stdin);
    const TerminalSize bounded = boundedTerminalSize(size.ws_row, size.ws_col);
    const std::optional<std::string> lines = environmentValue("LINES"), columns = environmentValue("COLUMNS");
    setenv("LINES", std::to_string(bounded.rows).c_str(), 1);
    setenv("COLUMNS", std::to_string(bounded.columns).c_str(), 1);
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    // newterm() has read the bounded values by now. The user's are put back even when it returned
    // null.
    restoreEnvironment("LINES", lines);
    restoreEnvironment("COLUMNS", columns);
    return screen;
}

// The same test as in paintEverything(), so that input is held back just when the notice is what
// gets painted.
bool noticeShown() { return !terminalFitsScreen(LINES, COLS); }

// Most terminals open at 80 x 24. Those that take the window-size control sequence grow at
// once (xterm only where its window operations are allowed, which by default they are not);
// the others, tmux among them, ignore it. A terminal of another family than the standard
// control sequences' (a VT52) would show it as text, so it is not asked.
bool askToFitScreen() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
    if (terminalFitsScreen(size.ws_row, size.ws_col) || !terminalSpeaksControlSequences()) return false;
    // A dimension already large enough is kept: where 25 x 80 is needed, a 24 x 100 window asks
    // for 25 x 100, rows first.
    const std::string request = "\033[8;" + std::to_string(std::max<int>(size.ws_row, kTerminalRowsNeeded)) + ";" +
                                std::to_string(std::max<int>(size.ws_col, kTerminalColumnsNeeded)) + "t";
    // Written past the library's own output. True means that the whole request was sent, not that
    // the window has grown.
    return write(STDOUT_FILENO, request.data(), request.size()) == static_cast<ssize_t>(request.size());
}

}  // namespace kova
