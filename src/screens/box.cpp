/*
 * Draws a framed box: first the side rows with their blanked interior, then the top edge and last
 * the bottom edge.
 */
#include "screens/box.h"

#include "console/text.h"

namespace kova {

namespace {
constexpr const char* kVertical = "\xB3";
constexpr const char* kHorizontal = "\xC4";
constexpr const char* kTopLeft = "\xDA";
constexpr const char* kTopRight = "\xBF";
constexpr const char* kBottomLeft = "\xC0";
constexpr const char* kBottomRight = "\xD9";
}  // namespace

void drawBox(TextScreen& screen, int top, int left, int bottom, int right) {
    // Columns between the two sides: left 4 and right 10 give 5, for a box 7 wide. `right` has to
    // be greater than `left`.
    const int inner = right - left - 1;
    for (int row = top + 1; row <= bottom - 1; ++row) {
        screen.moveCursor(row, left);
        screen.printLine(joinTexts({kVertical, spaces(inner), kVertical}));
    }
    screen.moveCursor(top, left);
    screen.printLine(joinTexts({kTopLeft, repeatChar(inner, kHorizontal), kTopRight}));
    screen.moveCursor(bottom, left);
    screen.printText(joinTexts({kBottomLeft, repeatChar(inner, kHorizontal), kBottomRight}));
}

}  // namespace kova
