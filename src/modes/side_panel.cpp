#include "modes/side_panel.h"

namespace kova {

void printAt(TextScreen& screen, int row, int column, std::string_view text) {
    screen.moveCursor(row, column);
    screen.printLine(text);
}

void printHotKey(TextScreen& screen, int row, int column, std::string_view letter, std::string_view rest) {
    screen.setColours(kHotKeyColour, kPanelBackground);
    screen.moveCursor(row, column);
    screen.printText(letter);
    screen.setColours(kPanelTextColour, kPanelBackground);
    screen.printLine(rest);
}

}  // namespace kova
