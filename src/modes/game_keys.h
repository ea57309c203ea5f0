#pragma once

#include <chrono>

#include "console/key_code.h"
#include "console/key_texts.h"
#include "console/text_screen.h"
#include "puzzle/game.h"

namespace kova {

// A key text as the game modes compare it: an ordinary key upper-cased, so that the letter
// commands work in either case; an extended key exactly as it came, since its second byte
// is a scan code and upper-casing it would turn, say, Alt+F4 (scan code 107) into Left (75).
KeyCode normalizeGameKey(const KeyCode& key);

// Polls until a key comes and returns it as the game modes compare it.
KeyCode waitForGameKey(TextScreen& screen);

// Waits until a key comes or `duration` has passed, and returns it as the game modes
// compare it; the empty text when none came.
KeyCode waitForGameKeyFor(TextScreen& screen, std::chrono::milliseconds duration);

// The move action of an arrow key, or Action::None for any other key.
Action arrowAction(const KeyTexts& keys, const KeyCode& key);

// What the game modes sound for an action: one beep for a refusal, three for a history
// that was full.
void beepFor(TextScreen& screen, Outcome outcome);

// True when the outcome changed the position on the board.
bool changesPosition(Outcome outcome);

// True when the outcome ends a key loop of the game modes: a move made, or one that found
// the history full.
bool endsWithMove(Outcome outcome);

}  // namespace kova
