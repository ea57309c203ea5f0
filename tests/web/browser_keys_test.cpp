#include "web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc_keys.h"

namespace kova {
namespace {

constexpr int kShift = kBrowserShift;
constexpr int kCtrl = kBrowserCtrl;
constexpr int kAlt = kBrowserAlt;

struct KeyCase {
    std::string key;
    int modifiers;
    PcKey expected;
};

PcKey nul(int scanCode) { return PcKey::extended(static_cast<unsigned char>(scanCode)); }
PcKey plain(int code) { return PcKey::ordinary(static_cast<unsigned char>(code)); }

TEST(BrowserKeys, GiveThePcKeyTexts) {
    const std::vector<KeyCase> cases = {
        // The arrows, alone and with the modifiers, as the PC's scan codes.
        {"ArrowUp", 0, nul(72)}, {"ArrowLeft", 0, nul(75)}, {"ArrowRight", 0, nul(77)}, {"ArrowDown", 0, nul(80)},
        {"ArrowUp", kShift, nul(72)}, {"ArrowUp", kCtrl, nul(141)}, {"ArrowLeft", kAlt, nul(155)},
        {"ArrowRight", kCtrl, nul(116)}, {"ArrowDown", kCtrl | kShift, nul(145)},
        // The grey keys and the keypad centre.
        {"Home", 0, nul(71)}, {"End", 0, nul(79)}, {"PageUp", 0, nul(73)}, {"PageDown", 0, nul(81)},
        {"Insert", 0, nul(82)}, {"Delete", 0, nul(83)}, {"Clear", 0, nul(76)},
        {"PageUp", kCtrl, nul(132)}, {"Delete", kAlt, nul(163)}, {"Home", kCtrl, nul(119)},
        // Function keys and their Shift, Ctrl and Alt forms.
        {"F1", 0, nul(59)}, {"F10", 0, nul(68)}, {"F11", 0, nul(133)}, {"F12", 0, nul(134)},
        {"F1", kShift, nul(84)}, {"F5", kCtrl, nul(98)}, {"F10", kAlt, nul(113)}, {"F12", kCtrl, nul(138)},
        // The keys the game reads as single characters.
        {"Enter", 0, plain(13)}, {"Escape", 0, plain(27)}, {"Backspace", 0, plain(8)}, {"Tab", 0, plain(9)},
        {"Tab", kShift, nul(15)}, {"Enter", kAlt, nul(28)}, {"Escape", kAlt, nul(1)}, {"Backspace", kAlt, nul(14)},
        // Printable characters in code page 437, in their case.
        {"a", 0, plain('a')}, {"G", kShift, plain('G')}, {" ", 0, plain(' ')}, {"~", kShift, plain('~')},
        {"\xC3\xB1", 0, plain(164)},  // ñ
        {"\xC3\xA1", 0, plain(160)},  // á
        {"\xC2\xA3", 0, plain(156)},  // £
        // Ctrl with a letter is its control character; Alt the PC's Alt code.
        {"a", kCtrl, plain(1)}, {"Z", kCtrl | kShift, plain(26)}, {"[", kCtrl, plain(27)}, {" ", kCtrl, nul(3)},
        {"a", kAlt, nul(30)}, {"q", kAlt, nul(16)}, {"1", kAlt, nul(120)}, {"a", kCtrl | kAlt, nul(30)},
        {" ", kAlt, plain(' ')},
        // Keys without a PC code: an unknown special key, never an arrow or a lone Esc.
        {"\xE2\x82\xAC", 0, unknownKey()},  // €: not in code page 437
        {"\xE2\x86\x90", 0, unknownKey()},  // ←, the glyph of code 27, is no Esc
        {"\xE2\x99\xA5", 0, unknownKey()},  // ♥, the glyph of code 3, is no Ctrl+C
        {"PrintScreen", 0, unknownKey()}, {"ContextMenu", 0, unknownKey()}, {"Unidentified", 0, unknownKey()},
        {"AudioVolumeUp", 0, unknownKey()}, {"\xF0\x9F\x87\xAA\xF0\x9F\x87\xB8", 0, unknownKey()},  // a flag
        {"\xC3", 0, unknownKey()},  // cut-off UTF-8
        // Modifiers alone, dead keys and composition steps are no keys at all.
        {"Shift", kShift, {}}, {"Control", kCtrl, {}}, {"Alt", kAlt, {}}, {"AltGraph", 0, {}}, {"Meta", 0, {}},
        {"CapsLock", 0, {}}, {"NumLock", 0, {}}, {"Dead", 0, {}}, {"Process", 0, {}},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(keyForBrowserKey(c.key, c.modifiers), c.expected) << c.key << " with modifiers " << c.modifiers;
    }
}

// Only the arrow keys give the arrow texts, and only Escape (or Ctrl+[) a lone Esc, whatever
// the modifiers: what the game takes for a move or for leaving never comes from another key.
TEST(BrowserKeys, ArrowsAndEscComeOnlyFromTheirKeys) {
    const std::vector<std::string> keys = {
        "Home", "End", "PageUp", "PageDown", "Insert", "Delete", "Clear", "F1", "F2", "F3", "F4", "F5", "F6",
        "F7", "F8", "F9", "F10", "F11", "F12", "Enter", "Backspace", "Tab", "H", "K", "M", "P", "x", "0",
        "PrintScreen", "\xE2\x86\x90", "\xE2\x86\x92", "\xE2\x86\x91", "\xE2\x86\x93",
    };
    const std::vector<PcKey> arrows = {nul(72), nul(75), nul(77), nul(80)};
    for (const std::string& key : keys) {
        for (int modifiers = 0; modifiers < 8; ++modifiers) {
            const PcKey text = keyForBrowserKey(key, modifiers);
            for (const PcKey& arrow : arrows) EXPECT_NE(text, arrow) << key << " with modifiers " << modifiers;
            EXPECT_NE(text, plain(27)) << key << " with modifiers " << modifiers;
        }
    }
}

// A paste is text: its characters in code page 437, without the line breaks and other
// control characters that would act as keys, nor what the code page lacks.
TEST(BrowserKeys, PastedTextGivesItsPrintableCharacters) {
    EXPECT_EQ(textForPastedText("a \xC3\xB1!\r\n\t\x1B\xE2\x82\xAC\xC2\xA1" "b"),  // "a ñ!", CR LF Tab Esc, €, "¡b"
              "a \xA4!\xAD" "b");
    EXPECT_EQ(textForPastedText(""), "");
    EXPECT_EQ(textForPastedText("\xE2\x86\x90"), "");  // ←, the glyph of code 27
    EXPECT_EQ(textForPastedText("ab\xC3"), "");          // not UTF-8: nothing of it
    EXPECT_EQ(textForPastedText("abcdef", 4), "abcd");
}

}  // namespace
}  // namespace kova
