#pragma once

#include <array>

#include "console/text_screen.h"
#include "terminal/terminal_colours.h"

namespace kova {

// Paints the PC screen on the terminal through the library: centred, its border colour
// around it, two terminal columns a cell in 40-column mode; the too-small notice in its
// place while the window cannot hold it. Keeps what the screen model showed at the last
// present, to repaint from after a resize or a resume.
class ScreenPainter {
public:
    ScreenPainter(const TerminalColours& colours, bool unicode, bool protectBlanks)
        : colours_(colours), unicode_(unicode), protectBlanks_(protectBlanks) {}

    // Paints what changed in `screen` since the last present (everything after a change of
    // layout or a repaint from scratch) and sends it.
    void present(const TextScreen& screen);
    // After a resize or a resume the terminal may show anything: clears and repaints it all.
    void repaintFromScratch();
    // The PC screen's width in the last present.
    int width() const { return width_; }
    // The terminal's cursor shown on the screen's focus (TextScreen::setFocus), for screen
    // readers; off, it stays hidden.
    void setCursorOnFocus(bool on);

    // Sends what the library has painted.
    static void flush();

private:
    void put(int y, int x, unsigned char character, Look look) const;
    void paintRow(int row) const;
    void paintBorder() const;
    void paintNotice() const;
    void paintEverything() const;
    void placeCursor() const;

    const TerminalColours& colours_;
    bool unicode_;
    bool protectBlanks_;  // see terminalClearsWithBackground
    std::array<std::array<Cell, kMaxColumns>, kScreenRows> cells_{};
    int width_ = 80;
    int border_ = 0;
    bool haveModel_ = false;
    bool repaintAll_ = true;
    bool cursorOnFocus_ = false;
    int focusRow_ = 0;  // the screen's focus at the last present (0: none)
    int focusColumn_ = 0;
};

// Starts the library on the terminal (null where it cannot), for a window past the bound
// (boundedTerminalSize) told the bounded size.
SCREEN* takeTerminal();
// Gives the library the window's size, bounded: a larger window counts as that big, the
// screen centred in its top-left part.
void fitToWindow();
// While the window is too small for the screen, the notice stands in for it.
bool noticeShown();
// Asks the terminal to grow a window too small for the screen to just big enough; whether
// it was asked.
bool askToFitScreen();

}  // namespace kova
