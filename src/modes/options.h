#pragma once

namespace kova {

// What the command line asks of the game itself.
struct Options {
    bool showTitle = true;  // false: start at the menu, without the title animation
    bool hints = false;     // optimal hints in NUMEROS and COLORES
    bool mouse = true;      // the terminal reports the mouse (false: its own text selection stays)
    bool symbols = false;   // COLORES: each group's mark in its pieces' centre
    bool contrast = false;  // legible text colours (TextScreen::setLegibleText)
    bool steady = false;    // nothing blinks, and the title stands still
    bool reader = false;    // the terminal's cursor on the focus, for screen readers
};

}  // namespace kova
