#pragma once

#include "console/text_screen.h"

namespace kova {

// A single-line box in the current colours with its corners at (top, left) and
// (bottom, right); the interior is blanked. The bottom edge is printed without a line
// end, so a box may reach down to row 24 without scrolling the screen.
void drawBox(TextScreen& screen, int top, int left, int bottom, int right);

}  // namespace kova
