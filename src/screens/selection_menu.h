#pragma once

#include <string>
#include <vector>

#include "console/text_screen.h"
#include "state/screen_state.h"

namespace kova {

// A boxed vertical list under a title, with a highlight that Up and Down move.
// `items[0]` is the title, whose length sets the inner width; items 1..n are the entries.
// Returns the chosen entry (1..n) on Enter, 0 on Esc; beeps at every other key. A left
// click on an entry inside the box chooses it at once; other pointer input does nothing.
// The box stays on screen and the colours are left at 1 on 7. `shown` is told the title,
// the entries and the highlighted one as they are shown (its notice is left as it is).
int runSelectionMenu(TextScreen& screen, const std::vector<std::string>& items, int top, int left, MenuShown& shown);

}  // namespace kova
