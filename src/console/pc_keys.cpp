#include "console/pc_keys.h"

#include <array>

#include "console/cp437.h"

namespace kova {

namespace {

struct SpecialCodes {
    unsigned char plain, shift, ctrl, alt;
};

// The PC's scan codes of each special key alone and with Shift, Ctrl or Alt, in the order
// of PcSpecialKey. Shift with a grey key gives the plain code; where the PC has no code,
// kScanUnknown stands.
constexpr unsigned char kNone = kScanUnknown;
constexpr std::array<SpecialCodes, 24> kSpecialCodes = {{
    {72, 72, 141, 152},    // Up
    {80, 80, 145, 160},    // Down
    {75, 75, 115, 155},    // Left
    {77, 77, 116, 157},    // Right
    {71, 71, 119, 151},    // Home
    {79, 79, 117, 159},    // End
    {73, 73, 132, 153},    // PgUp
    {81, 81, 118, 161},    // PgDn
    {82, 82, 146, 162},    // Ins
    {83, 83, 147, 163},    // Del
    {76, 76, 143, kNone},  // keypad centre
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},
    {61, 86, 96, 106},
    {62, 87, 97, 107},
    {63, 88, 98, 108},
    {64, 89, 99, 109},
    {65, 90, 100, 110},
    {66, 91, 101, 111},
    {67, 92, 102, 112},
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
    {15, 15, 15, 15},      // Shift+Tab
}};

// Alt with a character: the PC's Alt codes by the key's scan code.
std::optional<unsigned char> altScanCode(char32_t c) {
    constexpr std::string_view letters = "qwertyuiop" "asdfghjkl" "zxcvbnm";
    constexpr unsigned char letterCodes[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                                             33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c >= 1 && c <= 26 && c != 8 && c != 9 && c != 10 && c != 13) c += 'a' - 1;  // Ctrl+Alt+letter
    if (c < 128) {
        if (const auto at = letters.find(static_cast<char>(c)); at != std::string_view::npos) return letterCodes[at];
    }
    if (c >= '1' && c <= '9') return static_cast<unsigned char>(120 + (c - '1'));
    switch (c) {
        case '0': return 129;
        case '-': return 130;
        case '=': return 131;
        case '[': return 26;
        case ']': return 27;
        case ';': return 39;
        case '\'': return 40;
        case '`': return 41;
        case '\\': return 43;
        case ',': return 51;
        case '.': return 52;
        case '/': return 53;
        case 27: return 1;                // Alt+Esc
        case 8: case 127: return 14;      // Alt+Backspace
        case 13: case 10: return 28;      // Alt+Enter
        case 9: return 165;               // Alt+Tab
        default: return std::nullopt;
    }
}

}  // namespace

PcSpecialKey pcFunctionKey(int number) {
    return static_cast<PcSpecialKey>(static_cast<int>(PcSpecialKey::F1) + number - 1);
}

PcKey pcSpecialKey(PcSpecialKey key, int modifiers) {
    const SpecialCodes& codes = kSpecialCodes[static_cast<std::size_t>(key)];
    if (modifiers & kPcAlt) return PcKey::extended(codes.alt);
    if (modifiers & kPcCtrl) return PcKey::extended(codes.ctrl);
    if (modifiers & kPcShift) return PcKey::extended(codes.shift);
    return PcKey::extended(codes.plain);
}

PcKey keyForCharacter(char32_t character) {
    switch (character) {
        case 0: return PcKey::extended(3);  // Ctrl+@ on the PC
        case 8: case 127: return kKeyBackspace;
        case 10: case 13: return kKeyEnter;
        default: break;
    }
    if (character < 0x20) return PcKey::ordinary(static_cast<unsigned char>(character));  // Ctrl+letter, Tab, Esc
    const int code = unicodeToCp437(character);
    // The glyphs of the control codes (such as the arrow of code 27) must not turn into
    // Esc, Enter or Ctrl keys when they are typed or pasted.
    if (code < 0 || !isTextCharacter(static_cast<unsigned char>(code))) return unknownKey();
    return PcKey::ordinary(static_cast<unsigned char>(code));
}

PcKey keyForAltCharacter(char32_t character) {
    if (character == ' ') return PcKey::ordinary(' ');  // the PC gives a plain blank
    const auto scan = altScanCode(character);
    return scan ? PcKey::extended(*scan) : unknownKey();
}

bool isTextCharacter(unsigned char code) { return code >= 0x20 && code != 0x7F; }

bool isTextKey(PcKey key) { return key.isOrdinary() && isTextCharacter(key.code()); }

std::string textCharacters(std::u32string_view text, std::size_t most) {
    std::string characters;
    for (char32_t c : text) {
        if (characters.size() >= most) break;
        if (c < 0x20) continue;  // control characters are no glyphs here
        const int code = unicodeToCp437(c);
        if (code >= 0 && isTextCharacter(static_cast<unsigned char>(code))) characters += static_cast<char>(code);
    }
    return characters;
}

}  // namespace kova
