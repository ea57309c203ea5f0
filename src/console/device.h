#pragma once

#include "console/key_code.h"

namespace kova {

class TextScreen;

// What stands in for the PC display, keyboard, speaker and clock.
// The text screen model calls `present` before every key poll, clock read and beep,
// so whatever changed is on the display before the program waits.
class Device {
public:
    virtual ~Device() = default;

    // Shows the screen model; `screen.dirtyRows()` tells which rows changed since the
    // last call and `screen.layoutChanged()` whether the width or border did.
    virtual void present(const TextScreen& screen) = 0;

    // The oldest waiting key, or the empty text. May wait a few milliseconds when no
    // key waits, so that a polling loop leaves the processor idle.
    virtual KeyCode pollKey() = 0;

    virtual void beep() = 0;

    // Seconds since midnight, to at least a hundredth; back to 0 at midnight. May sleep
    // a few milliseconds, so that a loop reading the clock leaves the processor idle.
    virtual double clockSeconds() = 0;
};

}  // namespace kova
