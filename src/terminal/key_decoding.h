#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/input_event.h"
#include "console/pc_key.h"
#include "console/pc_keys.h"

namespace kova {

// Turning terminal input into PC keys. Pure functions, so that the whole mapping can
// be checked by tables: the terminal device hands over what the terminal library decoded
// (a key name such as "KEY_UP" or "kUP5", or a character) and the bytes it left
// undecoded after an Esc.

// The PC key of a key the terminal library decoded, by its key name (keyname(): "KEY_UP",
// "KEY_F(13)", "kLFT5", ...). Unknown names give unknownKey(). Typed characters, alone and
// with Alt, are the PC's (keyForCharacter, keyForAltCharacter).
PcKey keyForKeyName(std::string_view name);

// The marks a terminal in bracketed-paste mode puts around a paste (CSI 200 ~, CSI 201 ~).
enum class PasteMark { None, Start, End };

// A mouse report (SGR 1006 "CSI < b ; x ; y M/m", or the legacy "CSI M b x y"): what the
// pointer did, on which terminal cell (1-based).
struct MouseReport {
    PointerAction action = PointerAction::Press;
    PointerButton button = PointerButton::Left;
    int x = 0;
    int y = 0;
};

// What follows an Esc that the terminal library could not decode, as decoded: a CSI ("[...")
// or SS3 ("O...") sequence, Alt with a printable character, or (before another Esc or a
// control character) nothing: the Esc was a key of its own.
struct EscapeDecoding {
    bool complete = false;   // false: the characters so far may still grow into a sequence
    PcKey key;               // the key, once complete (unknownKey() for a paste mark or a mouse report)
    std::size_t length = 0;  // how many of the characters belong to it (the rest is new input)
    PasteMark paste = PasteMark::None;
    // A mouse report is no key: `mouse` holds what it reported, or nothing for a report the
    // game has no use for (the wheel, motion without a button) or cannot read.
    bool isMouseReport = false;
    std::optional<MouseReport> mouse;
};

// Decodes `chars`, the characters that came after an Esc (at least one). With
// `moreMayCome` false nothing else will follow, so a truncated sequence is decided now:
// an unknown key (or Alt+'[' / Alt+'O' when only that came).
EscapeDecoding decodeEscape(std::u32string_view chars, bool moreMayCome);

}  // namespace kova
