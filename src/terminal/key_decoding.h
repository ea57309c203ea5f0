#pragma once

#include <cstddef>
#include <string_view>

#include "console/key_code.h"

namespace kova {

// Turning terminal input into PC key texts. Pure functions, so that the whole mapping can
// be checked by tables: the terminal device hands over what the terminal library decoded
// (a key name such as "KEY_UP" or "kUP5", or a character) and the bytes it left
// undecoded after an Esc.

// The scan code given to every special key that has no PC code of its own (an unknown
// escape sequence, a character outside code page 437, ...). It is none of the arrows' codes.
inline constexpr unsigned char kScanUnknown = 0xFF;

// The key text of an unknown special key: NUL followed by kScanUnknown.
inline KeyCode unknownKey() { return extendedKey(kScanUnknown); }

// The key text of a key the terminal library decoded, by its key name (keyname(): "KEY_UP",
// "KEY_F(13)", "kLFT5", ...). Unknown names give unknownKey().
KeyCode keyForKeyName(std::string_view name);

// The key text of a typed character: its code page 437 code where it has one, Enter for
// CR and LF, Backspace for 8 and 127, NUL+3 for NUL, unknownKey() otherwise.
KeyCode keyForCharacter(char32_t character);

// The key text of Alt with a typed character (Esc followed by that character): NUL and
// the PC's Alt code (Alt+A = NUL+30), unknownKey() for a character without one.
KeyCode keyForAltCharacter(char32_t character);

// What follows an Esc that the terminal library could not decode: a CSI ("[...") or SS3
// ("O...") sequence, Alt with a printable character, or (before another Esc or a control
// character) nothing: the Esc was a key of its own.
// The marks a terminal in bracketed-paste mode puts around a paste (CSI 200 ~, CSI 201 ~).
enum class PasteMark { None, Start, End };

struct EscapeDecoding {
    bool complete = false;   // false: the characters so far may still grow into a sequence
    KeyCode key;             // the key, once complete (unknownKey() for a paste mark)
    std::size_t length = 0;  // how many of the characters belong to it (the rest is new input)
    PasteMark paste = PasteMark::None;
};

// Decodes `chars`, the characters that came after an Esc (at least one). With
// `moreMayCome` false nothing else will follow, so a truncated sequence is decided now:
// an unknown key (or Alt+'[' / Alt+'O' when only that came).
EscapeDecoding decodeEscape(std::u32string_view chars, bool moreMayCome);

}  // namespace kova
