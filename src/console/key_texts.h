#pragma once

#include "console/key_code.h"

namespace kova {

// The key texts that every key loop compares whole key texts against; built once at
// start-up and only read afterwards. (Never include this next to curses.h, whose
// macros carry the same names.)
struct KeyTexts {
    KeyCode KEY_LEFT;
    KeyCode KEY_RIGHT;
    KeyCode KEY_UP;
    KeyCode KEY_DOWN;
    KeyCode KEY_ESC;
    KeyCode KEY_ENTER;
    KeyCode KEY_BACKSPACE;
};

// The key texts in the order start-up sets them: the arrows, then Esc, Enter, Backspace.
inline KeyTexts makeKeyTexts() {
    KeyTexts keys;
    keys.KEY_LEFT = extendedKey(kScanLeft);
    keys.KEY_RIGHT = extendedKey(kScanRight);
    keys.KEY_UP = extendedKey(kScanUp);
    keys.KEY_DOWN = extendedKey(kScanDown);
    keys.KEY_ESC = ordinaryKey(kCodeEsc);
    keys.KEY_ENTER = ordinaryKey(kCodeEnter);
    keys.KEY_BACKSPACE = ordinaryKey(kCodeBackspace);
    return keys;
}

}  // namespace kova
