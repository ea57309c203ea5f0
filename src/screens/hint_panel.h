#pragma once

#include "console/text_screen.h"
#include "language/translate.h"
#include "screens/side_panel.h"
#include "puzzle/game.h"
#include "state/screen_state.h"

namespace kova {

// The ordering game's hints on its side panel: the hot key P on row 16, the answer on
// rows 10 and 11 ("faltan 23" and the arrow key to press), and the arm it moves marked
// beside the frame with the arrow of its direction.

// The hot key: "P" in black, then "ista " in light grey.
void drawHintKey(TextScreen& screen);

// The hint's hot key in the ordering game's panel, when hints are on.
// TRANSLATORS: the rest of the hint key's word in the side panel, after the letter P in
// column 60: at most 20 columns.
inline constexpr HotKey kHintHotKey{16, "P", N_("ista "), PcKey('P'), GameCommand::play(Action::Hint)};

// Shows a hint: the distance and the key, or that the tables are being got ready (with
// how far), or why there are none; `shown` holds what the rows show.
void drawHint(TextScreen& screen, GameShown& shown, const Hint& hint);

// Takes the hint off the panel and the mark off the board's side.
void clearHint(TextScreen& screen, GameShown& shown);

// Takes the hot key off the panel (hints turned off in the middle of a game).
void clearHintKey(TextScreen& screen);

}  // namespace kova
