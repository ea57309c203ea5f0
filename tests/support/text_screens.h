#pragma once

#include "console/text_screen.h"

namespace kova {

// The screen as the program sets it up before the menu (40 columns) or a mode's screen (80):
// text mode, grey on blue with a blue border, cleared.
inline void clearTextScreen(TextScreen& screen, int columns) {
    screen.selectTextMode();
    screen.setWidth(columns);
    screen.setColours(7, 1, 1);
    screen.clearScreen();
}

}  // namespace kova
