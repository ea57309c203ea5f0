#pragma once

#include <curses.h>
#undef border  // a curses macro; TextScreen::border() is meant where both are seen

#include "console/text_screen.h"

namespace kova {

// How a PC colour pair looks on the terminal: its attributes and colour pair.
struct Look {
    attr_t attributes;
    int pair;
};

// The PC's 16 colours on what the terminal has: its own pair for every foreground on every
// background where it has the colours and pairs, bright foregrounds as bold on 8 colours,
// attributes alone on a monochrome terminal or with NO_COLOR set.
class TerminalColours {
public:
    // After the library has started.
    void setUp();

    Look lookOf(int fg, int bg, bool blink) const;
    Look borderLook(int border) const;

    // A cell as the terminal shows it: its character and look. Without colours a blank
    // shows its ground (monochromeCell); with steady blinking nothing blinks.
    struct Shown {
        unsigned char character;
        Look look;
    };
    Shown shownCell(const Cell& cell) const;
    void setSteadyBlink(bool steady) { steadyBlink_ = steady; }

private:
    // The colour set-ups, best first.
    enum class Mode {
        Full,       // 16 foregrounds x 8 backgrounds and 16 borders, each its own pair
        Eight,      // 8 x 8 pairs; bright foregrounds as bold
        Monochrome  // attributes only
    };

    int pairFor(int fg, int bg) const;

    Mode mode_ = Mode::Monochrome;
    bool steadyBlink_ = false;
};

}  // namespace kova
