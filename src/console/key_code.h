#pragma once

#include <string>

namespace kova {

// The text a key poll delivers: empty when no key waits, one byte for an ordinary key
// (its code page 437 code), or NUL followed by the scan code for an extended key.
using KeyCode = std::string;

// Scan codes of the extended keys the game reacts to.
inline constexpr unsigned char kScanUp = 72;
inline constexpr unsigned char kScanLeft = 75;
inline constexpr unsigned char kScanRight = 77;
inline constexpr unsigned char kScanDown = 80;

inline constexpr unsigned char kCodeBackspace = 8;
inline constexpr unsigned char kCodeEnter = 13;
inline constexpr unsigned char kCodeEsc = 27;

// The two-byte text of an extended key.
inline KeyCode extendedKey(unsigned char scanCode) {
    return KeyCode{'\0', static_cast<char>(scanCode)};
}

// The one-byte text of an ordinary key.
inline KeyCode ordinaryKey(unsigned char code) { return KeyCode(1, static_cast<char>(code)); }

}  // namespace kova
