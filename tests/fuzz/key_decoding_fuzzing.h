#pragma once

// The rules that the key decoding must keep for any input whatever, checked on one input.
// Shared by the seeded random test (key_decoding_fuzz_test.cpp) and the libFuzzer target
// (key_decoding_fuzz.cpp).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/key_decoding.h"

namespace fuzzing {

// A key text that a device may deliver: one byte, or NUL and a scan code.
inline bool isWellFormedKey(const KeyCode& key) { return key.size() == 1 || (key.size() == 2 && key[0] == '\0'); }

inline bool isLoneEsc(const KeyCode& key) { return key == ordinaryKey(kCodeEsc); }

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

// What follows an Esc, decoded as the terminal device does: one character more at a time
// until the decoding is complete, or decided at the end of the input. Checks every step.
// Returns the first rule broken, or "" when all held; `used` is set to the characters taken.
inline std::string checkEscapeFrom(std::u32string_view chars, std::size_t& used) {
    for (std::size_t taken = 1; taken <= chars.size(); ++taken) {
        const std::u32string_view sofar = chars.substr(0, taken);
        const EscapeDecoding decoded = decodeEscape(sofar, true);
        const EscapeDecoding decided = decodeEscape(sofar, false);
        if (!decided.complete) return "not decided at the end of the input: " + describe(sofar);
        if (decided.length < 1 || decided.length > taken) return "a decision takes no or too many characters: " + describe(sofar);
        if (!isWellFormedKey(decided.key) || isLoneEsc(decided.key)) return "a decision gives a bad key: " + describe(sofar);
        if (!decoded.complete) {
            // Waiting for more must stop after a bounded number of characters.
            if (taken > 40) return "still waiting after 40 characters: " + describe(sofar);
            continue;
        }
        if (decoded.length < 1 || decoded.length > taken) return "a sequence takes no or too many characters: " + describe(sofar);
        if (!isWellFormedKey(decoded.key) || isLoneEsc(decoded.key)) return "a sequence gives a bad key: " + describe(sofar);
        // Once complete, what came after cannot change the key: decoding the whole rest of
        // the input in one go gives the same.
        const EscapeDecoding whole = decodeEscape(chars.substr(0, std::min(chars.size(), taken + 8)), true);
        if (!whole.complete || whole.length != decoded.length || whole.key != decoded.key)
            return "more input changes a complete sequence: " + describe(sofar);
        used = decoded.length;
        return {};
    }
    used = chars.size();
    return {};
}

// Checks the key-name mapping, the character mapping and the escape decoding on `bytes`.
inline std::string checkKeyDecoding(std::string_view bytes) {
    for (bool alt : {false, true}) {
        if (!isWellFormedKey(keyForKeyName(bytes, alt))) return "a key name gives a bad key";
        if (isLoneEsc(keyForKeyName(bytes, alt))) return "a key name gives a lone Esc";
    }
    const std::u32string chars = charactersOf(bytes);
    for (char32_t c : chars) {
        const KeyCode plain = keyForCharacter(c);
        if (!isWellFormedKey(plain)) return "a character gives a bad key: " + describe({&c, 1});
        if (isLoneEsc(plain) && c != kCodeEsc) return "a character other than Esc gives Esc: " + describe({&c, 1});
        if (plain.size() == 2 && plain != extendedKey(3) && plain != unknownKey())
            return "a character gives a special key: " + describe({&c, 1});
        const KeyCode alt = keyForAltCharacter(c);
        if (!isWellFormedKey(alt) || isLoneEsc(alt)) return "Alt with a character gives a bad key: " + describe({&c, 1});
    }
    // The whole input as a stream that the device reads: every Esc starts a decoding of
    // what follows, every other character is a key of its own. Each step must take input.
    std::size_t at = 0;
    while (at < chars.size()) {
        if (chars[at] != kCodeEsc) {
            ++at;
            continue;
        }
        std::size_t used = 0;
        const std::string broken = checkEscapeFrom(std::u32string_view(chars).substr(at + 1), used);
        if (!broken.empty()) return broken;
        at += 1 + used;
    }
    return {};
}

}  // namespace fuzzing
