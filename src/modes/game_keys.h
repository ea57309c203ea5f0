#pragma once

#include <string_view>

#include "console/key_code.h"
#include "console/key_texts.h"
#include "console/text_screen.h"

namespace kova {

// A key text as the game modes compare it: an ordinary key upper-cased, so that the letter
// commands work in either case; an extended key exactly as it came, since its second byte
// is a scan code and upper-casing it would turn, say, Alt+F4 (scan code 107) into Left (75).
KeyCode normalizeGameKey(const KeyCode& key);

// Polls until a key comes and returns it as the game modes compare it.
KeyCode waitForGameKey(TextScreen& screen);

// The move operator of an arrow key, or an empty text for any other key.
std::string_view moveForKey(const KeyTexts& keys, const KeyCode& key);

}  // namespace kova
