/*
 * Follows one button from press to release: held_ marks a gesture under way, and at_ is the cell
 * last reported by a press or drag, so moves within it give no event.
 */
#include "window/window_pointer.h"

namespace kova {

std::optional<InputEvent> PointerTracker::press(PointerButton button, std::optional<ScreenCell> cell) {
    if (held_ || !cell) return std::nullopt;
    held_ = button;
    at_ = *cell;
    return pointerEvent(PointerAction::Press, cell->row, cell->column, button);
}

std::optional<InputEvent> PointerTracker::move(ScreenCell nearest) {
    if (!held_ || nearest == at_) return std::nullopt;
    at_ = nearest;
    return pointerEvent(PointerAction::Drag, nearest.row, nearest.column, *held_);
}

std::optional<InputEvent> PointerTracker::release(PointerButton button, ScreenCell nearest) {
    // A second button pressed meanwhile was ignored, so its release is too.
    if (!held_ || *held_ != button) return std::nullopt;
    held_.reset();
    return pointerEvent(PointerAction::Release, nearest.row, nearest.column, button);
}

}  // namespace kova
