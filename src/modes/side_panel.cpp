/*
 * Draws the hot keys of a side panel and finds the one a click fell on. Both work from the same
 * HotKey entries and the same translated words, so the cells that take a click follow the word as
 * shown.
 */
#include "modes/side_panel.h"

#include "console/screen_text.h"
#include "ui/game_screen.h"

namespace kova {

void printAt(TextScreen& screen, int row, int column, std::string_view text) {
    screen.moveCursor(row, column);
    screen.printLine(text);
}

// The rest is printed without moving the cursor, so it follows the letter directly. The text
// colour stays set afterwards.
void printHotKey(TextScreen& screen, int row, int column, std::string_view letter, std::string_view rest) {
    screen.setColours(kHotKeyColour, kPanelBackground);
    screen.moveCursor(row, column);
    screen.printText(letter);
    screen.setColours(kPanelTextColour, kPanelBackground);
    screen.printLine(rest);
}

namespace {

// The rest of a hot key's word in the language of the texts: the key stays, and the word
// after it is the language's own ("A" and "nterior ", "A" and " back ").
std::string shownRest(const HotKey& hotKey) { return hotKey.rest.empty() ? std::string() : screenText(hotKey.rest); }

}  // namespace

void drawHotKeys(TextScreen& screen, std::span<const HotKey> hotKeys) {
    const int column = kGameScreen.panelColumn;
    for (const HotKey& hotKey : hotKeys) {
        if (hotKey.rest.empty()) {
            // printAt uses the current colours, and a hot key drawn before this one has left light
            // grey.
            screen.setColours(kHotKeyColour, kPanelBackground);
            printAt(screen, hotKey.row, column, hotKey.letter);
        } else {
            printHotKey(screen, hotKey.row, column, hotKey.letter, shownRest(hotKey));
        }
    }
}

std::optional<GameCommand> hotKeyClicked(std::span<const HotKey> hotKeys, const PointerClick& click) {
    const auto onWord = [](const HotKey& hotKey, int row, int column) {
        const std::string shown = shownRest(hotKey);
        // If nothing but blanks follows the letter, find_last_not_of gives npos, and adding 1
        // wraps to 0: only the letter then takes clicks.
        const std::string_view rest = std::string_view(shown).substr(0, shown.find_last_not_of(' ') + 1);
        const int first = kGameScreen.panelColumn;
        // "A" with "nterior " trimmed to 7 characters makes 8 columns, 60 to 67.
        const int length = static_cast<int>(hotKey.letter.size() + rest.size());
        return row == hotKey.row && column >= first && column < first + length;
    };
    // Press and release must fall on the same word, so a drag from one hot key to another gives no
    // command.
    for (const HotKey& hotKey : hotKeys)
        if (onWord(hotKey, click.pressRow, click.pressColumn) && onWord(hotKey, click.row, click.column))
            return hotKey.command;
    return std::nullopt;
}

}  // namespace kova
