#pragma once

#include <string_view>

#include "console/text_screen.h"

namespace kova {

// The side panels of the game screens: texts on blue, hot keys as a black letter
// followed by the rest of the word in light grey.
inline constexpr int kPanelBackground = 1;  // blue
inline constexpr int kPanelTitleColour = 14;  // yellow
inline constexpr int kHotKeyColour = 0;       // black
inline constexpr int kPanelTextColour = 7;    // light grey

// Prints a text with a line end at (row, column) in the current colours.
void printAt(TextScreen& screen, int row, int column, std::string_view text);

// A hot key's letter in black, followed directly by the rest of its word in light grey.
void printHotKey(TextScreen& screen, int row, int column, std::string_view letter, std::string_view rest);

}  // namespace kova
