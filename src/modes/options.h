#pragma once

namespace kova {

// What the command line asks of the game itself.
struct Options {
    bool showTitle = true;  // false: start at the menu, without the title animation
    bool hints = false;     // optimal hints in NUMEROS and COLORES
    bool mouse = true;      // the terminal reports the mouse (false: its own text selection stays)
    bool newGame = false;   // start at the menu, dropping a game kept at the end of the last run
};

}  // namespace kova
