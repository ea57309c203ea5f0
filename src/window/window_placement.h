#pragma once

#include <optional>

namespace kova {

// Where the screen's picture goes in the window, in the window's output pixels (device
// pixels on a HiDPI screen).
struct ScreenPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Output pixels per game pixel; 0 when the output is smaller than the screen, which is
    // then shrunk to fit.
    int scale = 0;
    bool operator==(const ScreenPlace&) const = default;
};

// The screen at the largest whole number of output pixels per game pixel that fits an
// output of `width` x `height`, centred; the rest of the output is black.
ScreenPlace placeScreen(int width, int height);

// The whole scale a new window opens at on a desktop whose usable area is `width` x
// `height`: the largest that leaves a margin of a tenth, at least 1.
int openingScale(int width, int height);

// A PC cell, 1-based.
struct ScreenCell {
    int row = 0;
    int column = 0;
    bool operator==(const ScreenCell&) const = default;
};

// The PC cell under the output pixel (`x`, `y`) of a screen `columns` (40 or 80) wide shown
// at `place`. Off the screen: nothing, or with `nearest` the nearest cell on it (a drag
// released past the edge still ends there).
std::optional<ScreenCell> cellAtPixel(const ScreenPlace& place, int columns, double x, double y, bool nearest);

}  // namespace kova
