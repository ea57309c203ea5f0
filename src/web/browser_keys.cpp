#include "web/browser_keys.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "terminal/key_decoding.h"

namespace kova {
namespace {

// A special key as an xterm reports it: "CSI number ; modifier final". Decoding that
// sequence with the terminal's own decoder gives exactly the terminal device's key text.
struct SpecialKeySequence {
    std::string_view name;  // the browser's key value
    std::string_view number;
    char final;
};

constexpr std::array<SpecialKeySequence, 23> kSpecialKeys = {{
    {"ArrowUp", "1", 'A'},  {"ArrowDown", "1", 'B'}, {"ArrowRight", "1", 'C'}, {"ArrowLeft", "1", 'D'},
    {"Home", "1", 'H'},     {"End", "1", 'F'},       {"Clear", "1", 'E'},      {"Insert", "2", '~'},
    {"Delete", "3", '~'},   {"PageUp", "5", '~'},    {"PageDown", "6", '~'},   {"F1", "1", 'P'},
    {"F2", "1", 'Q'},       {"F3", "1", 'R'},        {"F4", "1", 'S'},         {"F5", "15", '~'},
    {"F6", "17", '~'},      {"F7", "18", '~'},       {"F8", "19", '~'},        {"F9", "20", '~'},
    {"F10", "21", '~'},     {"F11", "23", '~'},      {"F12", "24", '~'},
}};

// Presses that are no key of their own on the PC keyboard.
constexpr std::array<std::string_view, 16> kSilentKeys = {
    "Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "Super", "Hyper", "Fn", "FnLock",
    "CapsLock", "NumLock", "ScrollLock", "Dead", "Process", "Compose",
};

// The xterm modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4.
int modifierParameter(int modifiers) {
    return 1 + ((modifiers & kBrowserShift) ? 1 : 0) + ((modifiers & kBrowserAlt) ? 2 : 0) +
           ((modifiers & kBrowserCtrl) ? 4 : 0);
}

std::optional<KeyCode> specialKey(std::string_view key, int modifiers) {
    for (const SpecialKeySequence& special : kSpecialKeys) {
        if (special.name != key) continue;
        std::u32string sequence = U"[";
        for (char digit : special.number) sequence += static_cast<char32_t>(digit);
        sequence += U';';
        sequence += static_cast<char32_t>('0' + modifierParameter(modifiers));
        sequence += static_cast<char32_t>(special.final);
        return decodeEscape(sequence, false).key;
    }
    return std::nullopt;
}

// The code points that `text` encodes in UTF-8; nothing when it is not UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string codePoints;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || at + length > text.size()) return std::nullopt;
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        codePoints += codePoint;
        at += length;
    }
    return codePoints;
}

// The one code point that `text` encodes in UTF-8, if it is exactly one.
std::optional<char32_t> singleCodePoint(std::string_view text) {
    const auto codePoints = decodeUtf8(text);
    if (!codePoints || codePoints->size() != 1) return std::nullopt;
    return codePoints->front();
}

// The control character that Ctrl gives with `c` on a terminal ('a' -> 1, '[' -> 27,
// '@' and ' ' -> 0), if it gives one.
std::optional<char32_t> controlCharacter(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    if (c >= '@' && c <= '_') return c - '@';
    if (c == ' ') return 0;
    return std::nullopt;
}

KeyCode characterKey(char32_t c, int modifiers) {
    const bool ctrl = (modifiers & kBrowserCtrl) != 0;
    const bool alt = (modifiers & kBrowserAlt) != 0;
    const auto control = ctrl ? controlCharacter(c) : std::nullopt;
    if (alt) return keyForAltCharacter(control.value_or(c));
    return keyForCharacter(control.value_or(c));
}

}  // namespace

KeyCode keyForBrowserKey(std::string_view key, int modifiers) {
    for (std::string_view silent : kSilentKeys)
        if (key == silent) return {};
    if (key.empty() || key == "Unidentified") return unknownKey();
    if (auto special = specialKey(key, modifiers)) return *special;

    const bool alt = (modifiers & kBrowserAlt) != 0;
    if (key == "Enter") return alt ? keyForAltCharacter(13) : ordinaryKey(kCodeEnter);
    if (key == "Escape") return alt ? keyForAltCharacter(27) : ordinaryKey(kCodeEsc);
    if (key == "Backspace") return alt ? keyForAltCharacter(8) : ordinaryKey(kCodeBackspace);
    if (key == "Tab") {
        if (modifiers & kBrowserShift) return decodeEscape(U"[Z", false).key;
        return alt ? keyForAltCharacter(9) : ordinaryKey('\t');
    }
    if (const auto c = singleCodePoint(key)) return characterKey(*c, modifiers);
    return unknownKey();  // PrintScreen, ContextMenu, media keys, ...
}

std::vector<KeyCode> keysForPastedText(std::string_view text) {
    std::vector<KeyCode> keys;
    for (char32_t c : decodeUtf8(text).value_or(std::u32string())) {
        KeyCode key = keyForCharacter(c);
        if (key.size() == 1 && static_cast<unsigned char>(key.front()) >= ' ') keys.push_back(std::move(key));
    }
    return keys;
}

}  // namespace kova
