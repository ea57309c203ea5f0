#pragma once

#include <optional>

#include "puzzle/deal_code.h"
#include "puzzle/play_log.h"

namespace kova {

// What the command line asks of the game itself.
struct Options {
    bool showTitle = true;  // false: start at the menu, without the title animation
    bool hints = false;     // optimal hints in NUMEROS and COLORES
    bool mouse = true;      // the terminal reports the mouse (false: its own text selection stays)
    bool score = false;     // the score on the panel of NUMEROS and COLORES: moves, time, the optimum
    bool newGame = false;   // start at the menu, dropping a game kept at the end of the last run
    // How NUMEROS and COLORES deal, when not by the shuffle: one deal played at once
    // (--partida CODE), every deal the day's (--partida hoy), or every deal this many moves
    // from the goal (--distancia N; 0 is off).
    std::optional<Deal> firstDeal;
    bool dealOfTheDay = false;
    int distance = 0;
    // The review of a solve shown at once (--repaso CODE MOVES): its deal and moves, checked
    // to solve it; then the menu as ever.
    std::optional<PlayLog> review;
    bool symbols = false;   // COLORES: each group's mark in its pieces' centre
    bool contrast = false;  // legible text colours (TextScreen::setLegibleText)
    bool steady = false;    // nothing blinks, and the title stands still
    bool reader = false;    // the terminal's cursor on the focus, for screen readers
    bool window = false;    // a window of its own instead of the terminal
};

}  // namespace kova
