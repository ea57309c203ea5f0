#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/device.h"
#include "console/input_event.h"
#include "console/pc_key.h"

namespace kova {

// One character cell of the PC text screen.
struct Cell {
    unsigned char character = ' ';  // code page 437 code
    std::uint8_t foreground = 7;    // 0..15
    std::uint8_t background = 0;    // 0..7
    bool blink = false;

    bool operator==(const Cell&) const = default;
};

inline constexpr int kScreenRows = 25;
inline constexpr int kScrollRows = 24;  // the scrolling window is rows 1..24; row 25 stays
inline constexpr int kMaxColumns = 80;

// The PC colour text screen: 25 rows of 40 or 80 cells, a cursor, the current colours and
// the border, with the PC's printing and scrolling rules. A plain in-memory model; the
// device shows it and delivers keys, beeps and the clock.
class TextScreen {
public:
    explicit TextScreen(Device& device);

    // Display operations; positions are 1-based.
    void selectTextMode();
    void setWidth(int columns);
    void setColours(int foreground, int background);
    void setColours(int foreground, int background, int border);
    void moveCursor(int row, int column);
    void printText(std::string_view text);
    void printLine(std::string_view text);
    void printNumber(int value);
    void printNumberLine(int value);
    void clearScreen();

    // Legible text: letters and digits printed from now on take the colours of
    // legibleForeground (console/legible_colours.h) where theirs are too close to their
    // ground. Off, every cell keeps the colours it was printed in.
    void setLegibleText(bool on) { legibleText_ = on; }

    // The focus: the cell that holds what the player acts on (the menu's selected entry, a
    // prompt's insertion point, the arm moved last), for a device that shows it, as a
    // terminal's cursor that screen readers follow. Clearing the screen or changing its
    // width drops it; 0, 0 is none.
    void setFocus(int row, int column);
    int focusRow() const { return focusRow_; }
    int focusColumn() const { return focusColumn_; }

    // Keyboard, sound and clock. Each shows what changed first, so that the display is up
    // to date whenever the program waits.
    InputEvent pollInput();     // the oldest waiting input, or an empty event at once
    InputEvent waitForInput();  // blocks until input comes
    InputEvent waitForInputUntil(Instant deadline);  // ... or until `deadline`: an empty event then
    // The same for keys alone: other input on the way is passed over.
    PcKey pollKey();          // the oldest waiting key, or no key at once
    PcKey waitForKey();       // blocks until a key comes
    void discardWaitingKeys();  // drops all input waiting
    void acceptPaste(bool accept);
    // A text (UTF-8) to the system's clipboard, once the screen is shown (Device::copyText).
    void copyText(std::string_view text);
    void beep();
    double clockSeconds();
    Instant now() const;
    // Blocks until `deadline` or for `duration`; keys typed meanwhile keep waiting.
    void pauseUntil(Instant deadline);
    void pauseFor(std::chrono::nanoseconds duration);

    // Reading the model back.
    int width() const { return width_; }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    int border() const { return border_; }
    const Cell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
    // The characters of columns `column`..`column`+`count`-1 of a row.
    std::string text(int row, int column, int count) const;

    // Change tracking for the device: rows written since the last `present`.
    const std::bitset<kScreenRows>& dirtyRows() const { return dirty_; }
    bool layoutChanged() const { return layoutChanged_; }
    // Shows what changed (nothing when nothing did).
    void present();
    // Marks the whole screen for showing again (after the display lost it).
    void markAllChanged();

private:
    void lineEnd();
    void scrollUp();
    void blankRow(int row);
    void putCharacter(unsigned char character);

    Device& device_;
    bool textMode_ = false;
    int width_ = 80;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    int foreground_ = 7;
    int background_ = 0;
    int border_ = 0;
    std::array<std::array<Cell, kMaxColumns>, kScreenRows> cells_{};
    std::bitset<kScreenRows> dirty_;
    bool layoutChanged_ = true;
    bool legibleText_ = false;
    int focusRow_ = 0;
    int focusColumn_ = 0;
    bool focusChanged_ = false;
};

}  // namespace kova
