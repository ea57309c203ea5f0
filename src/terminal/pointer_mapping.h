#pragma once

#include <optional>

namespace kova {

// Where the pointer is on the PC screen, from the terminal cell a mouse report names.

struct PcCellPlace {
    int row;     // 1..25
    int column;  // 1..width
    bool operator==(const PcCellPlace&) const = default;
};

// The PC cell under terminal cell (`y`, `x`) (1-based, as mouse reports count) of a
// terminal of `terminalRows` x `terminalColumns` showing the screen centred, `width` (40
// or 80) PC columns wide: in 40 columns each PC cell is two terminal columns. Off the
// screen: nothing, or with `nearest` the nearest cell on it (a drag released past the
// edge still ends there). Nothing either while the terminal is too small for the screen.
std::optional<PcCellPlace> pcCellAt(int terminalRows, int terminalColumns, int width, int y, int x, bool nearest);

}  // namespace kova
