#include "window/window_keys.h"

#include <array>
#include <optional>

#include "console/cp437.h"
#include "console/pc_keys.h"
#include "web/browser_keys.h"

namespace kova {

namespace {

struct NamedKey {
    SDL_Keycode key;
    std::string_view name;  // the browser's key value, as keyForBrowserKey takes it
};

constexpr std::array<NamedKey, 27> kNamedKeys = {{
    {SDLK_UP, "ArrowUp"},       {SDLK_DOWN, "ArrowDown"},   {SDLK_LEFT, "ArrowLeft"},   {SDLK_RIGHT, "ArrowRight"},
    {SDLK_HOME, "Home"},        {SDLK_END, "End"},          {SDLK_PAGEUP, "PageUp"},    {SDLK_PAGEDOWN, "PageDown"},
    {SDLK_INSERT, "Insert"},    {SDLK_DELETE, "Delete"},    {SDLK_CLEAR, "Clear"},      {SDLK_RETURN, "Enter"},
    {SDLK_KP_ENTER, "Enter"},   {SDLK_ESCAPE, "Escape"},    {SDLK_BACKSPACE, "Backspace"}, {SDLK_TAB, "Tab"},
    {SDLK_F1, "F1"},            {SDLK_F2, "F2"},            {SDLK_F3, "F3"},            {SDLK_F4, "F4"},
    {SDLK_F5, "F5"},            {SDLK_F6, "F6"},            {SDLK_F7, "F7"},            {SDLK_F8, "F8"},
    {SDLK_F9, "F9"},            {SDLK_F10, "F10"},          {SDLK_F12, "F12"},
}};

// The keypad's keys without Num Lock: the PC's grey keys they stand for.
constexpr std::array<NamedKey, 11> kKeypadKeys = {{
    {SDLK_KP_8, "ArrowUp"}, {SDLK_KP_2, "ArrowDown"}, {SDLK_KP_4, "ArrowLeft"}, {SDLK_KP_6, "ArrowRight"},
    {SDLK_KP_7, "Home"},    {SDLK_KP_1, "End"},       {SDLK_KP_9, "PageUp"},    {SDLK_KP_3, "PageDown"},
    {SDLK_KP_0, "Insert"},  {SDLK_KP_PERIOD, "Delete"}, {SDLK_KP_5, "Clear"},
}};

// Presses that are no key of their own on the PC keyboard.
constexpr std::array<SDL_Keycode, 13> kSilentKeys = {
    SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT, SDLK_LGUI,
    SDLK_RGUI, SDLK_MODE, SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR, SDLK_SCROLLLOCK, SDLK_UNKNOWN,
};

// The characters the keypad types: its digits and point with Num Lock, the rest always.
struct KeypadCharacter {
    SDL_Keycode key;
    char character;
    bool always;  // Num Lock or not
};
constexpr std::array<KeypadCharacter, 15> kKeypadCharacters = {{
    {SDLK_KP_0, '0', false}, {SDLK_KP_1, '1', false}, {SDLK_KP_2, '2', false}, {SDLK_KP_3, '3', false},
    {SDLK_KP_4, '4', false}, {SDLK_KP_5, '5', false}, {SDLK_KP_6, '6', false}, {SDLK_KP_7, '7', false},
    {SDLK_KP_8, '8', false}, {SDLK_KP_9, '9', false}, {SDLK_KP_PERIOD, '.', false},
    {SDLK_KP_DIVIDE, '/', true}, {SDLK_KP_MULTIPLY, '*', true}, {SDLK_KP_MINUS, '-', true}, {SDLK_KP_PLUS, '+', true},
}};

template <std::size_t N>
std::optional<std::string_view> nameOf(const std::array<NamedKey, N>& keys, SDL_Keycode key) {
    for (const NamedKey& named : keys)
        if (named.key == key) return named.name;
    return std::nullopt;
}

template <std::size_t N>
bool isOneOf(const std::array<SDL_Keycode, N>& keys, SDL_Keycode key) {
    for (SDL_Keycode one : keys)
        if (one == key) return true;
    return false;
}

// The UTF-8 text of one character.
std::string utf8(char32_t c) {
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | c >> 6);
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | c >> 12);
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | c >> 18);
        text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

WindowKeyPress keyPress(PcKey key, bool swallowsText = false) {
    if (key.empty()) return {};
    return {WindowKeyPress::Kind::Key, key, swallowsText};
}

}  // namespace

WindowKeyPress windowKeyPress(SDL_Keycode key, std::uint16_t modifiers) {
    using Kind = WindowKeyPress::Kind;
    // The Super key's combinations are the desktop's.
    if ((modifiers & KMOD_GUI) || isOneOf(kSilentKeys, key)) return {};
    // AltGr composes characters: they come as text, and it is neither Ctrl nor Alt.
    const bool altGr = (modifiers & KMOD_MODE) != 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    const bool ctrl = !altGr && (modifiers & KMOD_CTRL) != 0;
    const bool alt = !altGr && (modifiers & KMOD_ALT) != 0;
    const int browserModifiers = (shift ? kBrowserShift : 0) | (ctrl ? kBrowserCtrl : 0) | (alt ? kBrowserAlt : 0);

    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) return {Kind::FullScreen, {}, false};
    if ((ctrl && !alt && key == SDLK_v) || (shift && !ctrl && !alt && key == SDLK_INSERT)) return {Kind::Paste, {}, false};

    for (const KeypadCharacter& keypad : kKeypadCharacters) {
        if (keypad.key != key || !(keypad.always || (modifiers & KMOD_NUM))) continue;
        // Its character comes as text, unless Ctrl or Alt keeps it from being typed.
        if (!ctrl && !alt) return {};
        return keyPress(keyForBrowserKey(std::string(1, keypad.character), browserModifiers), true);
    }
    if (const auto name = nameOf(kKeypadKeys, key)) return keyPress(keyForBrowserKey(*name, browserModifiers));
    if (const auto name = nameOf(kNamedKeys, key)) return keyPress(keyForBrowserKey(*name, browserModifiers));

    // A character key: typed, it brings its character as text; with Ctrl or Alt it is the
    // PC's control character or Alt code, as the page gives them.
    const bool character = key >= ' ' && key < SDLK_SCANCODE_MASK && key != SDLK_DELETE;
    if (!character) return keyPress(unknownKey());  // Print Screen, Pause, the media keys, ...
    if (!ctrl && !alt) return {};
    char32_t c = static_cast<char32_t>(key);
    if (shift && c >= 'a' && c <= 'z') c -= 'a' - 'A';
    return keyPress(keyForBrowserKey(utf8(c), browserModifiers), true);
}

std::vector<PcKey> keysForText(std::string_view text) {
    std::vector<PcKey> keys;
    for (char32_t c : decodeUtf8(text).value_or(std::u32string())) keys.push_back(keyForCharacter(c));
    return keys;
}

}  // namespace kova
