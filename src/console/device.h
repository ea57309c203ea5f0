#pragma once

#include <chrono>

#include "console/key_code.h"

namespace kova {

class TextScreen;

// A moment on the device's steady clock.
using Instant = std::chrono::steady_clock::time_point;
inline constexpr Instant kNoDeadline = Instant::max();

// What stands in for the PC display, keyboard, speaker and clock. Every wait blocks until
// something happens or its deadline comes, so a waiting program leaves the processor idle.
// The text screen model presents before every wait, so the display is up to date.
class Device {
public:
    virtual ~Device() = default;

    // Shows the screen model; `screen.dirtyRows()` tells which rows changed since the
    // last call and `screen.layoutChanged()` whether the width or border did.
    virtual void present(const TextScreen& screen) = 0;

    // The oldest waiting key text; when none waits, blocks until one comes or until
    // `deadline`, then returns the empty text. A deadline already past just polls.
    virtual KeyCode waitForKey(Instant deadline) = 0;

    // Blocks until `deadline`; keys typed meanwhile keep waiting.
    virtual void pauseUntil(Instant deadline) = 0;

    // One beep. Bells are spaced at least 250 ms apart; at most three wait to ring (a
    // further one is dropped), and waiting bells are dropped, not rung, when the program ends.
    virtual void beep() = 0;

    virtual Instant now() const = 0;

    // Seconds since midnight, to at least a hundredth; back to 0 at midnight. No side effects.
    virtual double clockSeconds() const = 0;

    // Pasting, for a prompt that takes text: while accepted, a paste arrives as its
    // printable characters, one key each, which `discardTypedKeys` keeps (a device that
    // cannot tell a paste from typing delivers it as typed keys). Turning it off drops
    // pasted keys still waiting.
    virtual void acceptPaste(bool /*accept*/) {}

    // Drops every key waiting except those of a paste; a device without pastes drops them all.
    virtual void discardTypedKeys() {
        while (!waitForKey(now()).empty()) {
        }
    }
};

}  // namespace kova
