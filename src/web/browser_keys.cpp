/*
 * Turns the browser's name for a key, with its modifier bits, into one PC key, and pasted UTF-8
 * into prompt text. A key is tried against the silent names, the special keys, the four named
 * editing keys and last as a single character, so a long name is never read as text. Silent
 * presses give an empty PcKey, while a name that nothing matches gives unknownKey(), which is a
 * different answer.
 */
#include "web/browser_keys.h"

#include <array>
#include <optional>
#include <string>

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace kova {
namespace {

struct BrowserSpecialKey {
    std::string_view name;  // the browser's key value
    PcSpecialKey key;
};

// Names are matched exactly, case included. The array size must follow the rows: one too large
// leaves entries with an empty name.
constexpr std::array<BrowserSpecialKey, 23> kSpecialKeys = {{
    {"ArrowUp", PcSpecialKey::Up},     {"ArrowDown", PcSpecialKey::Down},   {"ArrowRight", PcSpecialKey::Right},
    {"ArrowLeft", PcSpecialKey::Left}, {"Home", PcSpecialKey::Home},        {"End", PcSpecialKey::End},
    {"Clear", PcSpecialKey::Centre},   {"Insert", PcSpecialKey::Insert},    {"Delete", PcSpecialKey::Delete},
    {"PageUp", PcSpecialKey::PageUp},  {"PageDown", PcSpecialKey::PageDown}, {"F1", PcSpecialKey::F1},
    {"F2", PcSpecialKey::F2},          {"F3", PcSpecialKey::F3},            {"F4", PcSpecialKey::F4},
    {"F5", PcSpecialKey::F5},          {"F6", PcSpecialKey::F6},            {"F7", PcSpecialKey::F7},
    {"F8", PcSpecialKey::F8},          {"F9", PcSpecialKey::F9},            {"F10", PcSpecialKey::F10},
    {"F11", PcSpecialKey::F11},        {"F12", PcSpecialKey::F12},
}};

// Presses that are no key of their own on the PC keyboard.
constexpr std::array<std::string_view, 16> kSilentKeys = {
    "Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "Super", "Hyper", "Fn", "FnLock",
    "CapsLock", "NumLock", "ScrollLock", "Dead", "Process", "Compose",
};

// Translates bit by bit, as the two sets of flags are defined separately; any other bit is
// dropped.
int pcModifiers(int modifiers) {
    return ((modifiers & kBrowserShift) ? kPcShift : 0) | ((modifiers & kBrowserAlt) ? kPcAlt : 0) |
           ((modifiers & kBrowserCtrl) ? kPcCtrl : 0);
}

std::optional<PcKey> specialKey(std::string_view key, int modifiers) {
    for (const BrowserSpecialKey& special : kSpecialKeys)
        if (special.name == key) return pcSpecialKey(special.key, pcModifiers(modifiers));
    return std::nullopt;
}

// The one code point that `text` encodes in UTF-8, if it is exactly one.
std::optional<char32_t> singleCodePoint(std::string_view text) {
    // Counts code points, not bytes: "ñ" is two bytes but one code point and passes, while a
    // letter followed by a combining accent is two and does not.
    const auto codePoints = decodeUtf8(text);
    if (!codePoints || codePoints->size() != 1) return std::nullopt;
    return codePoints->front();
}

// The control character that Ctrl gives with `c` on a terminal ('a' -> 1, '[' -> 27,
// '@' and ' ' -> 0), if it gives one.
std::optional<char32_t> controlCharacter(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    // Capitals come through here, so Ctrl gives the same for both cases: 'A' is 65 - 64 = 1, as
    // 'a' is 97 - 97 + 1 = 1.
    if (c >= '@' && c <= '_') return c - '@';
    // A real result of 0, distinct from the empty optional below.
    if (c == ' ') return 0;
    return std::nullopt;
}

PcKey characterKey(char32_t c, int modifiers) {
    const bool ctrl = (modifiers & kBrowserCtrl) != 0;
    const bool alt = (modifiers & kBrowserAlt) != 0;
    // Ctrl with a character that has no control form, such as '1', falls back to the character
    // itself. With Alt as well, the control character is what gets the Alt code.
    const auto control = ctrl ? controlCharacter(c) : std::nullopt;
    if (alt) return keyForAltCharacter(control.value_or(c));
    return keyForCharacter(control.value_or(c));
}

}  // namespace

PcKey keyForBrowserKey(std::string_view key, int modifiers) {
    for (std::string_view silent : kSilentKeys)
        if (key == silent) return {};
    if (key.empty() || key == "Unidentified") return unknownKey();
    if (auto special = specialKey(key, modifiers)) return *special;

    const bool alt = (modifiers & kBrowserAlt) != 0;
    // Shift and Ctrl make no difference to Enter, Escape and Backspace; only Alt does.
    if (key == "Enter") return alt ? keyForAltCharacter(13) : kKeyEnter;
    if (key == "Escape") return alt ? keyForAltCharacter(27) : kKeyEsc;
    if (key == "Backspace") return alt ? keyForAltCharacter(8) : kKeyBackspace;
    if (key == "Tab") {
        // Tested before Alt, so Shift+Alt+Tab is BackTab too. The modifiers go in as 0 because
        // BackTab already stands for the Shift.
        if (modifiers & kBrowserShift) return pcSpecialKey(PcSpecialKey::BackTab, 0);
        return alt ? keyForAltCharacter(9) : PcKey::ordinary('\t');
    }
    if (const auto c = singleCodePoint(key)) return characterKey(*c, modifiers);
    return unknownKey();  // PrintScreen, ContextMenu, media keys, ...
}

std::string textForPastedText(std::string_view text, std::size_t most) {
    // Text that decodeUtf8 gives no result for is dropped whole, as if nothing had been pasted.
    return textCharacters(decodeUtf8(text).value_or(std::u32string()), most);
}

}  // namespace kova
