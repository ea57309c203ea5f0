#pragma once

#include "console/key_code.h"

// A key text as the game modes compare it: an ordinary key upper-cased, so that the letter
// commands work in either case; an extended key exactly as it came, since its second byte
// is a scan code and upper-casing it would turn, say, Alt+F4 (scan code 107) into Left (75).
KeyCode normalizeGameKey(const KeyCode& key);
