#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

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

// A run of cells on one row that a click can be on: columns `first` to `last` (none when
// `last` is before `first`).
struct TextPlace {
    int row = 0;
    int first = 0;
    int last = -1;

    constexpr bool holds(int atRow, int column) const { return atRow == row && column >= first && column <= last; }
};

// Where `text` printed from (row, column) stands, the blanks at either end left out.
constexpr TextPlace placeOfText(int row, int column, std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {row, column, column - 1};
    return {row, column + static_cast<int>(first), column + static_cast<int>(text.find_last_not_of(' '))};
}

// Whether a click was pressed and released on a target: on `place`, or anywhere on the places
// of a target of several (the solved banner's two lines).
constexpr bool clickedOn(const PointerClick& click, const TextPlace& place) {
    return place.holds(click.pressRow, click.pressColumn) && place.holds(click.row, click.column);
}
constexpr bool clickedOn(const PointerClick& click, std::initializer_list<TextPlace> target) {
    bool pressed = false;
    bool released = false;
    for (const TextPlace& place : target) {
        pressed = pressed || place.holds(click.pressRow, click.pressColumn);
        released = released || place.holds(click.row, click.column);
    }
    return pressed && released;
}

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
