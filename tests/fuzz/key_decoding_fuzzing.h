#pragma once

// The rules that the key decoding must keep for any input whatever, checked on one input.
// Shared by the seeded random test (key_decoding_fuzz_test.cpp) and the libFuzzer target
// (key_decoding_fuzz.cpp).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/key_decoding.h"

namespace kova {

namespace fuzzing {

// A key that a device may deliver: an ordinary or an extended key, never none.
inline bool isWellFormedKey(const PcKey& key) { return !key.empty(); }

inline bool isLoneEsc(const PcKey& key) { return key == kKeyEsc; }

inline std::string describe(std::u32string_view chars) {
    std::string text;
    for (char32_t c : chars) text += std::to_string(static_cast<std::uint32_t>(c)) + " ";
    return text;
}

// The characters the terminal library would hand over for `bytes`: each byte is one
// character, except that a byte from F8h on takes the next three bytes as a code point
// beyond Latin-1 (so that every character the library can deliver is reachable).
inline std::u32string charactersOf(std::string_view bytes) {
    std::u32string chars;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0xF8 || i + 3 >= bytes.size()) {
            chars += static_cast<char32_t>(byte);
            continue;
        }
        std::uint32_t code = 0;
        for (int k = 1; k <= 3; ++k) code = code << 8 | static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
        chars += static_cast<char32_t>(code & 0x1FFFFF);
        i += 3;
    }
    return chars;
}

// A complete decoding of `chars` (what followed an Esc): either the Esc alone, taking none
// of them (only before a control character: that Esc was a key of its own and what follows
// is read afresh), or some other key taking between one and all of them. "" when it is so.
inline std::string checkDecision(const EscapeDecoding& decoding, std::u32string_view chars) {
    if (!isWellFormedKey(decoding.key)) return "a bad key after an Esc: " + describe(chars);
    if (decoding.isMouseReport) {
        if (decoding.length == 0 || decoding.key != unknownKey()) return "a mouse report gives a key: " + describe(chars);
        if (decoding.mouse && (decoding.mouse->x < 1 || decoding.mouse->y < 1))
            return "a mouse report off the terminal: " + describe(chars);
    }
    if (decoding.length > chars.size()) return "more characters taken than came: " + describe(chars);
    if (decoding.length == 0) {
        if (!isLoneEsc(decoding.key)) return "a key that takes nothing but is not Esc: " + describe(chars);
        if (chars[0] >= 0x20 && chars[0] != 0x7F) return "an Esc standing alone before a printable character: " + describe(chars);
    } else if (isLoneEsc(decoding.key)) {
        return "a sequence turned into a lone Esc: " + describe(chars);
    }
    return {};
}

// What follows an Esc, decoded as the terminal device does: one character more at a time
// until the decoding is complete, or decided at the end of the input. Checks every step.
// Returns the first rule broken, or "" when all held; `used` is set to the characters taken.
inline std::string checkEscapeFrom(std::u32string_view chars, std::size_t& used) {
    for (std::size_t taken = 1; taken <= chars.size(); ++taken) {
        const std::u32string_view sofar = chars.substr(0, taken);
        const EscapeDecoding decoded = decodeEscape(sofar, true);
        const EscapeDecoding decided = decodeEscape(sofar, false);
        if (!decided.complete) return "not decided at the end of the input: " + describe(sofar);
        if (std::string broken = checkDecision(decided, sofar); !broken.empty()) return "at the end of the input, " + broken;
        if (!decoded.complete) {
            // Waiting for more must stop after a bounded number of characters.
            if (taken > 40) return "still waiting after 40 characters: " + describe(sofar);
            continue;
        }
        if (std::string broken = checkDecision(decoded, sofar); !broken.empty()) return broken;
        // Once complete, what came after cannot change the key: decoding the whole rest of
        // the input in one go gives the same.
        const EscapeDecoding whole = decodeEscape(chars.substr(0, std::min(chars.size(), taken + 8)), true);
        if (!whole.complete || whole.length != decoded.length || whole.key != decoded.key ||
            whole.isMouseReport != decoded.isMouseReport || whole.mouse.has_value() != decoded.mouse.has_value())
            return "more input changes a complete sequence: " + describe(sofar);
        used = decoded.length;
        return {};
    }
    used = chars.size();
    return {};
}

// Checks the key-name mapping, the character mapping and the escape decoding on `bytes`.
inline std::string checkKeyDecoding(std::string_view bytes) {
    const PcKey named = keyForKeyName(bytes);
    if (!isWellFormedKey(named) || isLoneEsc(named)) return "a key name gives a bad key";
    const std::u32string chars = charactersOf(bytes);
    for (char32_t c : chars) {
        const PcKey plain = keyForCharacter(c);
        if (!isWellFormedKey(plain)) return "a character gives a bad key: " + describe({&c, 1});
        if (isLoneEsc(plain) && c != kKeyEsc.code()) return "a character other than Esc gives Esc: " + describe({&c, 1});
        if (plain.isExtended() && plain != PcKey::extended(3) && plain != unknownKey())
            return "a character gives a special key: " + describe({&c, 1});
        const PcKey alt = keyForAltCharacter(c);
        if (!isWellFormedKey(alt) || isLoneEsc(alt)) return "Alt with a character gives a bad key: " + describe({&c, 1});
    }
    // The whole input as a stream that the device reads: every Esc starts a decoding of
    // what follows, every other character is a key of its own. Each step takes input (at
    // least the Esc).
    std::size_t at = 0;
    while (at < chars.size()) {
        if (chars[at] != kKeyEsc.code()) {
            ++at;
            continue;
        }
        std::size_t used = 0;
        std::string broken = checkEscapeFrom(std::u32string_view(chars).substr(at + 1), used);
        if (!broken.empty()) return broken;
        at += 1 + used;
    }
    return {};
}

}  // namespace fuzzing

}  // namespace kova
