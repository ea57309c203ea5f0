#pragma once

#include <SDL_keycode.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/pc_key.h"

namespace kova {

// What a key press in the window does.
struct WindowKeyPress {
    enum class Kind {
        None,        // nothing of its own: a modifier alone, or a key whose character comes as text
        Key,         // `key` for the program
        FullScreen,  // F11 or Alt+Enter: full screen on or off
        Paste,       // Ctrl+V or Shift+Insert: the clipboard, as a paste
    };
    Kind kind = Kind::None;
    PcKey key;
    // The key's character, should the window's text input bring it too (Alt+letter on some
    // systems), is no text of its own.
    bool swallowsText = false;
    bool operator==(const WindowKeyPress&) const = default;
};

// The press of `key` with the modifiers `modifiers` (SDL's KMOD_ bits). The keys are those
// the page gives for the same key (keyForBrowserKey): special keys by the PC's scan codes
// with their Shift, Ctrl and Alt forms, Ctrl+letter as its control character, Alt+character
// by the PC's Alt codes, the keypad without Num Lock as the PC's grey keys. A printable
// character with neither Ctrl nor Alt comes as text (SDL_TEXTINPUT, see keysForText), which
// input methods and dead keys compose, so its press is nothing.
WindowKeyPress windowKeyPress(SDL_Keycode key, std::uint16_t modifiers);

// The keys of text the window's text input brings (UTF-8), typed outside a prompt: one key
// per character, as the terminal gives typed characters (keyForCharacter).
std::vector<PcKey> keysForText(std::string_view text);

}  // namespace kova
