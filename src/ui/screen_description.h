#pragma once

#include <string>
#include <vector>

#include "console/text_screen.h"
#include "puzzle/game.h"

namespace kova {

// What the screen shows, told in a few lines of text for a screen reader: which screen it
// is, then what matters on it. The main menu gives its selected entry; a game screen its
// mode, both arms cell by cell (what stands in each, "vacío" for a free cell, "en su
// sitio" for a piece on its goal cell), the move just made, the hint panel, the move list,
// the score (its moves, time and deal; once solved, the result in words and the rows beside
// the banner), the solved banner and the comment prompt; the title its name; any other
// screen (the help pages) its text row by row. Lines are UTF-8, in the screen's language.
//
// It reads the screen model, and `game` for the board and the last move when a game
// screen is shown (null: the board is read from the screen alone).
std::vector<std::string> describeScreen(const TextScreen& screen, const Game* game);

// What a screen reader announces after a key: the lines of `now` that `before` did not
// have, in their order (nothing when the key changed nothing). The running score's moves
// and time are never among them: they are read with the screen.
std::vector<std::string> describeChange(const std::vector<std::string>& before, const std::vector<std::string>& now);

}  // namespace kova
