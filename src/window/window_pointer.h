#pragma once

#include <optional>

#include "console/input_event.h"
#include "window/window_placement.h"

namespace kova {

// The mouse on the screen as the page gives its pointer: one button down at a time; its
// press on a cell of the screen, a drag each time the pointer comes onto another cell while
// the button is down (the nearest cell past the screen's edge), and its release there.
class PointerTracker {
public:
    // A button went down over `cell` (nothing: off the screen, where it does nothing).
    std::optional<InputEvent> press(PointerButton button, std::optional<ScreenCell> cell);
    // The pointer moved; `nearest` is the cell under it or the nearest one.
    std::optional<InputEvent> move(ScreenCell nearest);
    // A button came up, the pointer on or nearest to `nearest`.
    std::optional<InputEvent> release(PointerButton button, ScreenCell nearest);
    // Forgets the button held (the window lost the mouse).
    void drop() { held_.reset(); }

private:
    std::optional<PointerButton> held_;
    ScreenCell at_;
};

}  // namespace kova
