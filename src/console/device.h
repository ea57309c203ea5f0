#pragma once

#include <chrono>
#include <string_view>

#include "console/input_event.h"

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

    // The oldest waiting input (a key, text, the pointer); when none waits, blocks until
    // some comes or until `deadline`, then returns an empty event. A deadline already past
    // just polls. A device may also return an empty event early, when something the
    // program looks at between inputs has changed outside them (the page's hints control).
    virtual InputEvent waitForInput(Instant deadline) = 0;

    // Blocks until `deadline`; input meanwhile keeps waiting.
    virtual void pauseUntil(Instant deadline) = 0;

    // One beep. Bells are spaced at least 250 ms apart; at most three wait to ring (a
    // further one is dropped), and waiting bells are dropped, not rung, when the program ends.
    virtual void beep() = 0;

    // The program's clock: steady, and still while the program is stopped (Ctrl+Z), so that
    // time the player was away is no time played. Deadlines are on it.
    virtual Instant now() const = 0;

    // Seconds since midnight, to at least a hundredth; back to 0 at midnight. No side effects.
    virtual double clockSeconds() const = 0;

    // Text, for a prompt that takes it: while accepted, a paste (or text composed on the
    // device) arrives as text events of its printable characters; while not, the device
    // delivers no text (one that cannot tell a paste from typing delivers it as typed
    // keys). Turning it off drops text still waiting.
    virtual void acceptPaste(bool /*accept*/) {}

    // Puts a text (UTF-8) on the system's clipboard where the device can reach one: the
    // terminal asks the terminal to (OSC 52; one that does not take it ignores it).
    virtual void copyText(std::string_view /*text*/) {}

    // Drops all input waiting, at once (the browser's device must not wait for it: see
    // src/web/CMakeLists.txt on Asyncify).
    virtual void discardWaitingInput() = 0;
};

}  // namespace kova
