#pragma once

#include <string>

namespace kova {

// A key of the PC keyboard as a key poll delivers it: an ordinary key by its code page 437
// code (letters as typed, in their case; Enter 13, Esc 27, Backspace 8), or an extended key
// by its scan code, which the PC gives as the character NUL followed by that code. The
// default value is no key: nothing waiting.
class PcKey {
public:
    constexpr PcKey() = default;
    // The ordinary key of a character, so that 'A' reads as the key A.
    constexpr PcKey(char character) : kind_(Kind::Ordinary), code_(static_cast<unsigned char>(character)) {}
    // A number is a code or a scan code: ordinary() or extended() says which.
    template <typename T>
    PcKey(T) = delete;

    static constexpr PcKey ordinary(unsigned char code) { return PcKey(Kind::Ordinary, code); }
    static constexpr PcKey extended(unsigned char scanCode) { return PcKey(Kind::Extended, scanCode); }

    constexpr bool empty() const { return kind_ == Kind::None; }
    constexpr bool isOrdinary() const { return kind_ == Kind::Ordinary; }
    constexpr bool isExtended() const { return kind_ == Kind::Extended; }
    // The code page 437 code of an ordinary key, the scan code of an extended one.
    constexpr unsigned char code() const { return code_; }

    // The key as the game screens compare it: a to z of an ordinary key become A to Z, so
    // that the letter commands work in either case. An extended key stays as it came: its
    // code is a scan code, and upper-casing it would turn, say, Alt+F4 (107) into Left (75).
    constexpr PcKey upperCased() const {
        return isOrdinary() && code_ >= 'a' && code_ <= 'z' ? ordinary(static_cast<unsigned char>(code_ - 'a' + 'A'))
                                                            : *this;
    }

    // The PC's text of the key: empty, its one code, or NUL followed by the scan code.
    std::string text() const {
        if (empty()) return {};
        if (isOrdinary()) return std::string(1, static_cast<char>(code_));
        return std::string{'\0', static_cast<char>(code_)};
    }

    constexpr bool operator==(const PcKey&) const = default;

private:
    enum class Kind : unsigned char { None, Ordinary, Extended };
    constexpr PcKey(Kind kind, unsigned char code) : kind_(kind), code_(code) {}

    Kind kind_ = Kind::None;
    unsigned char code_ = 0;
};

// The keys every key loop compares against. (Not named as the PC's KEY_LEFT and so on,
// which are macros of the terminal library.)
inline constexpr PcKey kKeyLeft = PcKey::extended(75);
inline constexpr PcKey kKeyRight = PcKey::extended(77);
inline constexpr PcKey kKeyUp = PcKey::extended(72);
inline constexpr PcKey kKeyDown = PcKey::extended(80);
inline constexpr PcKey kKeyEsc = PcKey::ordinary(27);
inline constexpr PcKey kKeyEnter = PcKey::ordinary(13);
inline constexpr PcKey kKeyBackspace = PcKey::ordinary(8);

}  // namespace kova
