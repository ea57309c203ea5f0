#pragma once

#include <string>
#include <string_view>

#include "console/pc_key.h"

namespace kova {

// The PC keyboard's keys, for the front ends that turn their own key reports into
// them (the terminal's decoder, the browser's key mapping).

// The scan code given to every special key that has no PC code of its own (an unknown
// escape sequence, a character outside code page 437, ...). It is none of the arrows' codes.
inline constexpr unsigned char kScanUnknown = 0xFF;

// The key of an unknown special key: the extended key kScanUnknown.
inline constexpr PcKey unknownKey() { return PcKey::extended(kScanUnknown); }

// The special keys of a PC keyboard.
enum class PcSpecialKey {
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete, Centre,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    BackTab,
};

// Modifier bits.
inline constexpr int kPcShift = 1;
inline constexpr int kPcAlt = 2;
inline constexpr int kPcCtrl = 4;

// F1..F12 by number.
PcSpecialKey pcFunctionKey(int number);

// The key of a special key with `modifiers` (kPc* bits): its PC scan code, the Shift,
// Ctrl or Alt form where the PC has one (Alt wins over Ctrl, Ctrl over Shift, as on the PC,
// which has no codes for combinations), unknownKey() where it has none.
PcKey pcSpecialKey(PcSpecialKey key, int modifiers);

// The key of a typed character: its code page 437 code where it has one, Enter for
// CR and LF, Backspace for 8 and 127, NUL+3 for NUL, unknownKey() otherwise.
PcKey keyForCharacter(char32_t character);

// The key of Alt with a typed character: the PC's Alt code (Alt+A = scan code 30),
// unknownKey() for a character without one.
PcKey keyForAltCharacter(char32_t character);

// Whether a code page 437 code is a character that text takes (a comment, a paste): the
// blank and every glyph above it, but no control code.
bool isTextCharacter(unsigned char code);

// Whether a key is one such character, typed.
bool isTextKey(PcKey key);

// The code page 437 text of `text`'s characters (Unicode code points) that a prompt can
// take (isTextCharacter); the others (line breaks, tabs, characters the code page lacks)
// are copied along, not typed, so they are left out. At most `most` characters are kept.
std::string textCharacters(std::u32string_view text, std::size_t most = std::u32string_view::npos);

}  // namespace kova
