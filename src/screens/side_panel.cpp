/*
 * Draws the hot keys of a side panel and turns a key press or a click back into the command of the
 * matching entry. Drawing and click testing both take the word from shownRest, so the clickable
 * place follows the translated text. The colours set here stay set on the screen afterwards.
 */
#include "screens/side_panel.h"

#include "console/screen_text.h"
#include "screens/game_screen.h"

namespace kova {

void printAt(TextScreen& screen, int row, int column, std::string_view text) {
    screen.moveCursor(row, column);
    screen.printLine(text);
}

void printHotKey(TextScreen& screen, int row, int column, std::string_view letter, std::string_view rest) {
    screen.setColours(kHotKeyColour, kPanelBackground);
    screen.moveCursor(row, column);
    // Printed without a line end, so that the rest continues right after the letter.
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
            screen.setColours(kHotKeyColour, kPanelBackground);
            printAt(screen, hotKey.row, column, hotKey.letter);
        } else {
            printHotKey(screen, hotKey.row, column, hotKey.letter, shownRest(hotKey));
        }
    }
}

// Only the pressed key is upper-cased, so entries must hold upper-case letters: 'a' finds
// PcKey('A'). The first match wins.
std::optional<GameCommand> hotKeyCommand(std::span<const HotKey> hotKeys, PcKey key) {
    const PcKey upper = key.upperCased();
    for (const HotKey& hotKey : hotKeys)
        if (hotKey.key == upper) return hotKey.command;
    return std::nullopt;
}

std::optional<GameCommand> hotKeyClicked(std::span<const HotKey> hotKeys, const PointerClick& click) {
    // Letter and rest are joined as drawn, so the whole word answers, not just its letter.
    for (const HotKey& hotKey : hotKeys)
        if (clickedOn(click, placeOfText(hotKey.row, kGameScreen.panelColumn, std::string(hotKey.letter) + shownRest(hotKey))))
            return hotKey.command;
    return std::nullopt;
}

}  // namespace kova
