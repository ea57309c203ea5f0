#pragma once

#include <optional>

#include "console/input_event.h"

namespace kova {

// A left click: where the button went down and where it came up (PC cells, 1-based).
// Screens act on the release, so that a press that wanders off its target does nothing.
struct PointerClick {
    int pressRow = 0;
    int pressColumn = 0;
    int row = 0;
    int column = 0;
};

// Pairs a left press with the release that ends it. A terminal's legacy mouse reports do
// not say which button came up, so any release ends the press.
class ClickTracker {
public:
    // The click that `input` completes, if it does.
    std::optional<PointerClick> take(const InputEvent& input) {
        if (input.kind != InputKind::Pointer) return std::nullopt;
        switch (input.action) {
            case PointerAction::Press:
                pressed_ = input.button == PointerButton::Left;
                pressRow_ = input.row;
                pressColumn_ = input.column;
                return std::nullopt;
            case PointerAction::Drag: return std::nullopt;
            case PointerAction::Release:
                if (!pressed_) return std::nullopt;
                pressed_ = false;
                return PointerClick{pressRow_, pressColumn_, input.row, input.column};
        }
        return std::nullopt;
    }

private:
    bool pressed_ = false;
    int pressRow_ = 0;
    int pressColumn_ = 0;
};

}  // namespace kova
