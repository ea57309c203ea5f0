#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <vector>

#include "console/key_code.h"
#include "console/key_texts.h"
#include "console/pointer_clicks.h"
#include "console/text_screen.h"
#include "puzzle/game.h"

namespace kova {

// A key text as the game modes compare it: an ordinary key upper-cased, so that the letter
// commands work in either case; an extended key exactly as it came, since its second byte
// is a scan code and upper-casing it would turn, say, Alt+F4 (scan code 107) into Left (75).
KeyCode normalizeGameKey(const KeyCode& key);

// What a click on a game screen stands for: the keys it gives, in order; none for a click
// on nothing.
using ClickKeys = std::function<std::vector<KeyCode>(const PointerClick&)>;

// The pointer's part of the game modes' input: the press still down, and the keys that a
// click gave and that are still to be taken, one at a time, as if typed.
struct PointerKeys {
    ClickTracker clicks;
    std::deque<KeyCode> waiting;
};

// Waits until a key comes, or a click that `clickKeys` turns into keys, and returns the
// key as the game modes compare it.
KeyCode waitForGameKey(TextScreen& screen, PointerKeys& pointer, const ClickKeys& clickKeys);

// The same, until `duration` has passed: the empty text then.
KeyCode waitForGameKeyFor(TextScreen& screen, PointerKeys& pointer, const ClickKeys& clickKeys,
                          std::chrono::milliseconds duration);

// The arrow keys that a click on the board stands for. A click on a cell of the horizontal
// band left of the centre block moves the arm left, right of it right; on the vertical
// band above it up, below it down. A press on a band released further along it gives one
// step per cell crossed, in that direction. The centre block and places off the bands
// give nothing.
std::vector<KeyCode> boardClickKeys(const KeyTexts& keys, const PointerClick& click);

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
