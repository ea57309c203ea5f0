/*
 * Keeps the text screen as cells in memory and hands it to the device only when the program polls,
 * waits, pauses, beeps or otherwise calls present(). Printing goes through printText, which wraps
 * with lineEnd and writes cells with putCharacter, marking each row it touches as dirty. present()
 * passes the whole model to the device and then clears the change marks. Until selectTextMode is
 * called nothing is shown, but the marks build up.
 */
#include "console/text_screen.h"

#include "console/legible_colours.h"
#include "console/text.h"

#include <algorithm>

namespace kova {

namespace {

// The oldest key waiting, or the one that comes before `deadline`, passing over other input;
// the empty text when none came.
PcKey keyUntil(Device& device, Instant deadline) {
    // Other input is taken from the device and lost. The deadline is a fixed moment, so going
    // round again does not lengthen the wait.
    for (;;) {
        InputEvent input = device.waitForInput(deadline);
        if (input.empty() || input.kind == InputKind::Key) return input.key;
    }
}

}  // namespace

TextScreen::TextScreen(Device& device) : device_(device) { dirty_.set(); }

void TextScreen::selectTextMode() {
    if (textMode_) return;
    textMode_ = true;
    markAllChanged();
}

void TextScreen::setWidth(int columns) {
    if (columns != 40 && columns != 80) return;
    if (columns == width_) return;
    width_ = columns;
    // Blanks all 80 cells of a row even at width 40, so no old text is left beyond the new edge.
    for (int row = 1; row <= kScreenRows; ++row) blankRow(row);
    cursorRow_ = 1;
    cursorColumn_ = 1;
    layoutChanged_ = true;
    setFocus(0, 0);
}

void TextScreen::setColours(int foreground, int background) {
    foreground_ = foreground;
    background_ = background;
}

void TextScreen::setColours(int foreground, int background, int border) {
    setColours(foreground, background);
    if (border != border_) {
        border_ = border;
        layoutChanged_ = true;
    }
}

void TextScreen::moveCursor(int row, int column) {
    // Callers always pass places on the screen; clamping keeps a stray one inside the cells.
    cursorRow_ = std::clamp(row, 1, kScreenRows);
    // One column past the edge is allowed: it is where the cursor stands after the last cell is
    // written, with the wrap still to come.
    cursorColumn_ = std::clamp(column, 1, width_ + 1);
}

void TextScreen::printText(std::string_view text) {
    // At width 80 and column 78, 3 cells are left, so a text of 4 characters moves to the next
    // row. At column 81 none are left.
    const int cellsLeft = cursorColumn_ > width_ ? 0 : width_ - cursorColumn_ + 1;
    // The fit rule: a text that does not fit in the rest of the row starts on the next one.
    if (static_cast<int>(text.size()) > cellsLeft && cursorColumn_ != 1) lineEnd();
    // A text longer than a whole row is broken at the edge, character by character.
    for (char c : text) {
        if (cursorColumn_ > width_) lineEnd();
        putCharacter(static_cast<unsigned char>(c));
    }
}

void TextScreen::printLine(std::string_view text) {
    printText(text);
    // After a text that exactly fills the row the wrap is still pending, so this moves down one
    // row and leaves no empty one.
    lineEnd();
}

void TextScreen::printNumber(int value) { printText(numberText(value)); }

void TextScreen::printNumberLine(int value) { printLine(numberText(value)); }

void TextScreen::clearScreen() {
    for (int row = 1; row <= kScreenRows; ++row) blankRow(row);
    cursorRow_ = 1;
    cursorColumn_ = 1;
    setFocus(0, 0);
}

void TextScreen::setFocus(int row, int column) {
    const bool none = row < 1 || column < 1;
    const int newRow = none ? 0 : std::min(row, kScreenRows);
    const int newColumn = none ? 0 : std::min(column, width_);
    if (newRow == focusRow_ && newColumn == focusColumn_) return;
    focusRow_ = newRow;
    focusColumn_ = newColumn;
    focusChanged_ = true;
}

InputEvent TextScreen::pollInput() {
    present();
    // The current moment as deadline makes the wait return at once.
    return device_.waitForInput(device_.now());
}

InputEvent TextScreen::waitForInputUntil(Instant deadline) {
    present();
    return device_.waitForInput(deadline);
}

InputEvent TextScreen::waitForInput() {
    present();
    InputEvent input;
    while (input.empty()) input = device_.waitForInput(kNoDeadline);
    return input;
}

PcKey TextScreen::pollKey() {
    present();
    return keyUntil(device_, device_.now());
}

PcKey TextScreen::waitForKey() {
    present();
    for (;;) {
        InputEvent input = device_.waitForInput(kNoDeadline);
        if (input.kind == InputKind::Key) return input.key;
    }
}

void TextScreen::discardWaitingKeys() {
    present();
    device_.discardWaitingInput();
}

void TextScreen::acceptPaste(bool accept) { device_.acceptPaste(accept); }

void TextScreen::copyText(std::string_view text) {
    present();
    device_.copyText(text);
}

void TextScreen::beep() {
    present();
    device_.beep();
}

double TextScreen::clockSeconds() {
    present();
    return device_.clockSeconds();
}

Instant TextScreen::now() const { return device_.now(); }

void TextScreen::pauseUntil(Instant deadline) {
    present();
    device_.pauseUntil(deadline);
}

void TextScreen::pauseFor(std::chrono::nanoseconds duration) {
    present();  // the pause counts from the moment the screen is shown
    const Instant from = device_.now();
    // Compared by subtraction because from + duration could overflow for a very long pause; such a
    // pause gets no deadline.
    device_.pauseUntil(duration >= kNoDeadline - from ? kNoDeadline : from + duration);
}

std::string TextScreen::text(int row, int column, int count) const {
    std::string result;
    // Stops at the right edge, so the result can be shorter than count. Row and column are not
    // checked and must be at least 1.
    for (int c = column; c < column + count && c <= width_; ++c)
        result += static_cast<char>(cell(row, c).character);
    return result;
}

void TextScreen::present() {
    // Nothing is shown before the program has chosen the text screen.
    if (!textMode_ || (dirty_.none() && !layoutChanged_ && !focusChanged_)) return;
    // The marks are cleared only after this call, so that the device can still read dirtyRows()
    // and layoutChanged() during it.
    device_.present(*this);
    dirty_.reset();
    layoutChanged_ = false;
    focusChanged_ = false;
}

void TextScreen::markAllChanged() {
    dirty_.set();
    layoutChanged_ = true;
}

void TextScreen::lineEnd() {
    // Ending a line on row 25 also scrolls rows 1 to 24 and puts the cursor on row 24; row 25
    // keeps its text.
    if (cursorRow_ >= kScrollRows) {
        scrollUp();
        cursorRow_ = kScrollRows;
    } else {
        ++cursorRow_;
    }
    cursorColumn_ = 1;
}

void TextScreen::scrollUp() {
    // Runs from the top down, so each row is copied before it is overwritten.
    for (int row = 1; row < kScrollRows; ++row) cells_[row - 1] = cells_[row];
    for (int row = 1; row < kScrollRows; ++row) dirty_.set(row - 1);
    blankRow(kScrollRows);
}

void TextScreen::blankRow(int row) {
    // A foreground of 16 or more means blinking: 20 is colour 4 with blink set.
    const Cell blank{' ', static_cast<std::uint8_t>(foreground_ & 15), static_cast<std::uint8_t>(background_ & 7),
                     foreground_ >= 16};
    cells_[row - 1].fill(blank);
    dirty_.set(row - 1);
}

void TextScreen::putCharacter(unsigned char character) {
    // The column must be within the width, so printText wraps before calling; at width 80, column
    // 81 would lie outside the array.
    Cell& target = cells_[cursorRow_ - 1][cursorColumn_ - 1];
    const int background = background_ & 7;
    int foreground = foreground_ & 15;
    if (legibleText_) foreground = legibleForeground(character, foreground, background);
    target = Cell{character, static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background),
                  foreground_ >= 16};
    dirty_.set(cursorRow_ - 1);
    ++cursorColumn_;
}

}  // namespace kova
