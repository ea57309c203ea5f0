#pragma once

namespace kova {

// What the command line asks of the game itself.
struct Options {
    bool showTitle = true;  // false: start at the menu, without the title animation
    bool hints = false;     // optimal hints in NUMEROS and COLORES
    bool mouse = true;      // the terminal reports the mouse (false: its own text selection stays)
    bool score = false;     // the score on the panel of NUMEROS and COLORES: moves, time, the optimum
};

}  // namespace kova
