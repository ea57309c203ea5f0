#pragma once

#include <string>

#include "console/pc_key.h"

namespace kova {

// What a device delivers: a PC key, text, or the pointer on a cell of the PC screen.
enum class InputKind : unsigned char {
    None,     // nothing came before the deadline
    Key,      // `key`: the PC key, as a key poll gives it
    Text,     // `text`: characters pasted or composed, code page 437, each printable
    Pointer,  // `action` with `button` on the cell `row`, `column` (1-based, PC cells)
};

enum class PointerAction : unsigned char { Press, Drag, Release };
enum class PointerButton : unsigned char { Left, Middle, Right, Other };

struct InputEvent {
    InputKind kind = InputKind::None;
    PcKey key;
    std::string text;
    PointerAction action = PointerAction::Press;
    PointerButton button = PointerButton::Left;
    int row = 0;
    int column = 0;

    bool empty() const { return kind == InputKind::None; }
    bool operator==(const InputEvent&) const = default;
};

inline InputEvent keyEvent(PcKey key) {
    InputEvent event;
    event.kind = InputKind::Key;
    event.key = key;
    return event;
}

inline InputEvent textEvent(std::string text) {
    InputEvent event;
    event.kind = InputKind::Text;
    event.text = std::move(text);
    return event;
}

inline InputEvent pointerEvent(PointerAction action, int row, int column,
                               PointerButton button = PointerButton::Left) {
    InputEvent event;
    event.kind = InputKind::Pointer;
    event.action = action;
    event.button = button;
    event.row = row;
    event.column = column;
    return event;
}

}  // namespace kova
