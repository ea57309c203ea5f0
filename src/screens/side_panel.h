#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "console/pc_key.h"
#include "console/pointer_clicks.h"
#include "console/text_screen.h"
#include "screens/game_command.h"

namespace kova {

// The side panels of the game screens: texts on blue, hot keys as a black letter
// followed by the rest of the word in light grey.
inline constexpr int kPanelBackground = 1;  // blue
inline constexpr int kPanelTitleColour = 14;  // yellow
inline constexpr int kHotKeyColour = 0;       // black
inline constexpr int kPanelTextColour = 7;    // light grey

// Prints a text with a line end at (row, column) in the current colours.
void printAt(TextScreen& screen, int row, int column, std::string_view text);

// A hot key's letter in black, followed directly by the rest of its word in light grey.
void printHotKey(TextScreen& screen, int row, int column, std::string_view letter, std::string_view rest);

// A hot key of a side panel: its word at (row, kGameScreen.panelColumn), as printHotKey
// shows it (a word without `rest`, such as ESC, is black throughout), its key (a letter in
// either case) and the command of that key, which a click on the word gives too.
struct HotKey {
    int row;
    std::string_view letter;
    std::string_view rest;
    PcKey key;
    GameCommand command;
};

// Draws the hot keys of a panel.
void drawHotKeys(TextScreen& screen, std::span<const HotKey> hotKeys);

// The command of the hot key of `key` (upper-cased: a letter works in either case), if
// there is one.
std::optional<GameCommand> hotKeyCommand(std::span<const HotKey> hotKeys, PcKey key);

// The command of the hot key whose word the click was pressed and released on (its trailing
// blanks are no part of it), if there is one.
std::optional<GameCommand> hotKeyClicked(std::span<const HotKey> hotKeys, const PointerClick& click);

}  // namespace kova
