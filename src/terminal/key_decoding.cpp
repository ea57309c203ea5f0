#include "terminal/key_decoding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>


namespace kova {

namespace {

using Special = PcSpecialKey;

// Modifier bits, in the order of the xterm modifier parameter (parameter - 1).
constexpr int kShift = kPcShift;
constexpr int kAlt = kPcAlt;
constexpr int kCtrl = kPcCtrl;
constexpr int kMeta = 8;  // reported by some terminals for Alt

Special functionKey(int number) { return pcFunctionKey(number); }

PcKey specialKey(Special key, int modifiers) {
    return pcSpecialKey(key, (modifiers & kMeta) ? (modifiers | kAlt) : modifiers);
}

// The modifier bits of an xterm modifier parameter (2 Shift, 3 Alt, 5 Ctrl, ...).
int modifiersOfParameter(int parameter) { return parameter >= 2 ? parameter - 1 : 0; }

std::optional<int> parseNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// --- key names of the terminal library --------------------------------------------

struct NamedSpecial {
    std::string_view name;
    Special key;
    int modifiers;
};

constexpr std::array<NamedSpecial, 25> kNamedSpecials = {{
    {"KEY_UP", Special::Up, 0},          {"KEY_DOWN", Special::Down, 0},
    {"KEY_LEFT", Special::Left, 0},      {"KEY_RIGHT", Special::Right, 0},
    {"KEY_HOME", Special::Home, 0},      {"KEY_END", Special::End, 0},
    {"KEY_PPAGE", Special::PageUp, 0},   {"KEY_NPAGE", Special::PageDown, 0},
    {"KEY_IC", Special::Insert, 0},      {"KEY_DC", Special::Delete, 0},
    {"KEY_B2", Special::Centre, 0},      {"KEY_BEG", Special::Centre, 0},
    {"KEY_A1", Special::Home, 0},        {"KEY_A3", Special::PageUp, 0},
    {"KEY_C1", Special::End, 0},         {"KEY_C3", Special::PageDown, 0},
    {"KEY_BTAB", Special::BackTab, 0},   {"KEY_SR", Special::Up, kShift},
    {"KEY_SF", Special::Down, kShift},   {"KEY_SLEFT", Special::Left, kShift},
    {"KEY_SRIGHT", Special::Right, kShift}, {"KEY_SHOME", Special::Home, kShift},
    {"KEY_SEND", Special::End, kShift},  {"KEY_SIC", Special::Insert, kShift},
    {"KEY_SDC", Special::Delete, kShift},
}};

// The extended (user-defined) key names: "k" + one of these + the modifier parameter.
struct ExtendedBase {
    std::string_view base;
    Special key;
};
constexpr std::array<ExtendedBase, 11> kExtendedBases = {{
    {"UP", Special::Up},      {"DN", Special::Down},   {"LFT", Special::Left},    {"RIT", Special::Right},
    {"HOM", Special::Home},   {"END", Special::End},   {"PRV", Special::PageUp},  {"NXT", Special::PageDown},
    {"IC", Special::Insert},  {"DC", Special::Delete}, {"BEG", Special::Centre},
}};

// "KEY_F(n)": F1-F12 plain, then by twelves Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift
// (the xterm convention that the terminal descriptions follow).
std::optional<PcKey> functionKeyForName(std::string_view name, int modifiers) {
    constexpr std::string_view prefix = "KEY_F(";
    if (!name.starts_with(prefix) || !name.ends_with(")")) return std::nullopt;
    const auto number = parseNumber(name.substr(prefix.size(), name.size() - prefix.size() - 1));
    if (!number || *number < 1 || *number > 72) return std::nullopt;
    constexpr int kGroupModifiers[] = {0, kShift, kCtrl, kCtrl | kShift, kAlt, kAlt | kShift};
    const int group = (*number - 1) / 12;
    return specialKey(functionKey((*number - 1) % 12 + 1), modifiers | kGroupModifiers[group]);
}

std::optional<PcKey> extendedKeyForName(std::string_view name, int modifiers) {
    if (!name.starts_with("k")) return std::nullopt;
    std::string_view rest = name.substr(1);
    int parameter = 2;  // a name without a number is the Shift form
    if (!rest.empty() && rest.back() >= '2' && rest.back() <= '8') {
        parameter = rest.back() - '0';
        rest.remove_suffix(1);
    }
    for (const ExtendedBase& entry : kExtendedBases)
        if (entry.base == rest) return specialKey(entry.key, modifiers | modifiersOfParameter(parameter));
    return std::nullopt;
}

// --- escape sequences ----------------------------------------------------------------

bool isSequenceStart(char32_t c) { return c == '[' || c == 'O'; }
bool isControl(char32_t c) { return c < 0x20 || c == 0x7F; }
bool isFinalByte(char32_t c) { return c >= 0x40 && c <= 0x7E; }
bool isParameterOrIntermediate(char32_t c) { return c >= 0x20 && c <= 0x3F; }

constexpr std::size_t kMaxSequence = 32;  // longer is noise, not a key

EscapeDecoding complete(PcKey key, std::size_t length) {
    EscapeDecoding decoded;
    decoded.complete = true;
    decoded.key = key;
    decoded.length = length;
    return decoded;
}
EscapeDecoding incomplete() { return {}; }

// The numbers of a parameter string "1;5" (empty fields are absent, so they count as 0).
std::optional<std::vector<int>> parameterNumbers(std::u32string_view text) {
    std::vector<int> numbers;
    std::string field;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ';') {
            if (field.empty()) {
                numbers.push_back(0);
            } else {
                const auto value = parseNumber(field);
                if (!value) return std::nullopt;
                numbers.push_back(*value);
            }
            field.clear();
        } else if (text[i] >= '0' && text[i] <= '9') {
            field += static_cast<char>(text[i]);
        } else {
            return std::nullopt;  // sub-parameters, private markers, intermediates
        }
    }
    return numbers;
}

// A letter-final key that both CSI and SS3 forms share (xterm: CSI 1;5A, SS3 A).
std::optional<Special> letterKey(char32_t final) {
    switch (final) {
        case 'A': return Special::Up;
        case 'B': return Special::Down;
        case 'C': return Special::Right;
        case 'D': return Special::Left;
        case 'H': return Special::Home;
        case 'F': return Special::End;
        case 'E': return Special::Centre;
        case 'P': return Special::F1;
        case 'Q': return Special::F2;
        case 'R': return Special::F3;
        case 'S': return Special::F4;
        default: return std::nullopt;
    }
}

// The keys of "CSI n ~" (VT220 style).
std::optional<Special> tildeKey(int number) {
    switch (number) {
        case 1: case 7: return Special::Home;
        case 2: return Special::Insert;
        case 3: return Special::Delete;
        case 4: case 8: return Special::End;
        case 5: return Special::PageUp;
        case 6: return Special::PageDown;
        case 11: case 12: case 13: case 14: case 15: return functionKey(number - 10);
        case 17: case 18: case 19: case 20: case 21: return functionKey(number - 11);
        case 23: case 24: return functionKey(number - 12);
        default: return std::nullopt;
    }
}

// `modifiers`: those already known (Alt, when the sequence came after a second Esc).
PcKey csiKey(std::u32string_view parameters, char32_t final, int modifiers) {
    const auto numbers = parameterNumbers(parameters);
    if (!numbers) return unknownKey();
    const int second = numbers->size() >= 2 ? (*numbers)[1] : 1;
    if (const auto key = letterKey(final)) return specialKey(*key, modifiers | modifiersOfParameter(second));
    switch (final) {
        case 'Z': return specialKey(Special::BackTab, 0);
        // rxvt: Shift with the arrows, a bare final letter; with parameters no terminal
        // sends it, so it is no arrow.
        case 'a': return parameters.empty() ? specialKey(Special::Up, modifiers | kShift) : unknownKey();
        case 'b': return parameters.empty() ? specialKey(Special::Down, modifiers | kShift) : unknownKey();
        case 'c': return parameters.empty() ? specialKey(Special::Right, modifiers | kShift) : unknownKey();
        case 'd': return parameters.empty() ? specialKey(Special::Left, modifiers | kShift) : unknownKey();
        case '~': modifiers |= modifiersOfParameter(second); break;
        case '^': modifiers |= kCtrl; break;  // rxvt's Ctrl, Shift and Ctrl+Shift forms
        case '$': modifiers |= kShift; break;
        case '@': modifiers |= kCtrl | kShift; break;
        default: return unknownKey();
    }
    const auto key = tildeKey(numbers->front());
    return key ? specialKey(*key, modifiers) : unknownKey();
}

PcKey ss3Key(std::u32string_view parameters, char32_t final, int modifiers) {
    const auto numbers = parameterNumbers(parameters);
    if (!numbers) return unknownKey();
    const int modifier = parameters.empty() ? 1 : numbers->back();
    if (const auto key = letterKey(final)) return specialKey(*key, modifiers | modifiersOfParameter(modifier));
    // The numeric keypad in application mode.
    constexpr std::u32string_view keypadFinals = U"jklmnopqrstuvwxy";
    constexpr std::string_view keypadCharacters = "*+,-./0123456789";
    if (const auto at = keypadFinals.find(final); at != std::u32string_view::npos)
        return PcKey::ordinary(static_cast<unsigned char>(keypadCharacters[at]));
    switch (final) {
        case 'M': return kKeyEnter;
        case 'I': return PcKey::ordinary('\t');
        case 'X': return PcKey::ordinary('=');
        // rxvt: Ctrl with the arrows.
        case 'a': return specialKey(Special::Up, modifiers | kCtrl);
        case 'b': return specialKey(Special::Down, modifiers | kCtrl);
        case 'c': return specialKey(Special::Right, modifiers | kCtrl);
        case 'd': return specialKey(Special::Left, modifiers | kCtrl);
        default: return unknownKey();
    }
}

EscapeDecoding mouseDecoding(std::optional<MouseReport> report, std::size_t length) {
    EscapeDecoding decoded = complete(unknownKey(), length);
    decoded.isMouseReport = true;
    decoded.mouse = report;
    return decoded;
}

// The report of a button code (both encodings share its bits: 0-1 the button, 3 meaning
// none, 32 motion, 64 the wheel; 4, 8 and 16 the modifiers, which make no difference here)
// and a terminal cell; nothing for the wheel, for motion without a button, or for a cell
// before the first.
std::optional<MouseReport> mouseReport(int code, int x, int y, bool released) {
    if (code < 0 || (code & 64) || (code & 128) || x < 1 || y < 1) return std::nullopt;
    const int button = code & 3;
    MouseReport report;
    report.x = x;
    report.y = y;
    // NOLINTNEXTLINE(bugprone-branch-clone): a release, and below the legacy encoding's, each in its place
    if (released) {
        report.action = PointerAction::Release;
    } else if (code & 32) {
        if (button == 3) return std::nullopt;
        report.action = PointerAction::Drag;
    } else if (button == 3) {
        report.action = PointerAction::Release;  // the legacy encoding's release
    } else {
        report.action = PointerAction::Press;
    }
    const PointerButton buttons[] = {PointerButton::Left, PointerButton::Middle, PointerButton::Right,
                                     PointerButton::Other};
    report.button = buttons[button];
    return report;
}

// "CSI < b ; x ; y M" (pressed, or moved) or "... m" (released); `parameters` without the '<'.
std::optional<MouseReport> sgrMouseReport(std::u32string_view parameters, char32_t final) {
    const auto numbers = parameterNumbers(parameters);
    if (!numbers || numbers->size() != 3) return std::nullopt;
    return mouseReport((*numbers)[0], (*numbers)[1], (*numbers)[2], final == 'm');
}

// "CSI M" and three characters, each a number plus 32 (as a byte, or as a character in
// the UTF-8 form of the encoding). A character below 32 (the Esc of the next sequence,
// say) belongs to no report: it ends a report cut short, which is inert, and is new input.
EscapeDecoding legacyMouseReport(std::u32string_view chars, bool moreMayCome) {
    constexpr std::size_t kLength = 5;  // "[M" and the three
    for (std::size_t at = 2; at < std::min(chars.size(), kLength); ++at)
        if (chars[at] < 32) return mouseDecoding(std::nullopt, at);
    if (chars.size() < kLength)
        return moreMayCome ? incomplete() : mouseDecoding(std::nullopt, chars.size());
    const auto number = [&](std::size_t at) { return static_cast<int>(chars[at]) - 32; };
    return mouseDecoding(mouseReport(number(2), number(3), number(4), false), kLength);
}

// A CSI or SS3 sequence: chars[0] is '[' or 'O'. Parameters and intermediates (0x20-0x3F)
// run up to a final byte (0x40-0x7E); a control or non-ASCII character cuts the sequence
// short and is new input.
EscapeDecoding decodeSequence(std::u32string_view chars, bool moreMayCome, int modifiers) {
    const bool csi = chars[0] == '[';
    if (chars.size() == 1) return moreMayCome ? incomplete() : complete(keyForAltCharacter(chars[0]), 1);
    if (csi && chars[1] == '[') {
        // The Linux console's F1-F5: CSI [ A .. CSI [ E.
        if (chars.size() == 2) return moreMayCome ? incomplete() : complete(unknownKey(), 2);
        const char32_t c = chars[2];
        return complete(c >= 'A' && c <= 'E' ? specialKey(functionKey(static_cast<int>(c - 'A') + 1), 0)
                                             : unknownKey(),
                        isControl(c) || c > 0x7E ? 2 : 3);
    }
    if (csi && chars[1] == 'M') return legacyMouseReport(chars, moreMayCome);
    std::size_t end = 1;
    while (end < chars.size() && end < kMaxSequence && isParameterOrIntermediate(chars[end])) ++end;
    // Cut off at the same place whatever follows, so that the decision never depends on
    // how much of the input had arrived.
    const bool mouse = csi && chars[1] == '<';
    const auto cutShort = [&] { return mouse ? mouseDecoding(std::nullopt, end) : complete(unknownKey(), end); };
    if (end == kMaxSequence) return cutShort();
    if (end == chars.size()) return moreMayCome ? incomplete() : cutShort();
    if (!isFinalByte(chars[end])) return cutShort();
    const std::u32string_view parameters = chars.substr(1, end - 1);
    const char32_t final = chars[end];
    if (mouse)
        return mouseDecoding(final == 'M' || final == 'm' ? sgrMouseReport(parameters.substr(1), final) : std::nullopt,
                             end + 1);
    if (csi && final == '~' && (parameters == U"200" || parameters == U"201")) {
        EscapeDecoding mark = complete(unknownKey(), end + 1);
        mark.paste = parameters == U"200" ? PasteMark::Start : PasteMark::End;
        return mark;
    }
    return complete(csi ? csiKey(parameters, final, modifiers) : ss3Key(parameters, final, modifiers), end + 1);
}

}  // namespace

PcKey keyForKeyName(std::string_view name) {
    if (name == "KEY_ENTER") return kKeyEnter;
    if (name == "KEY_BACKSPACE") return kKeyBackspace;
    for (const NamedSpecial& entry : kNamedSpecials)
        if (entry.name == name) return specialKey(entry.key, entry.modifiers);
    if (auto key = functionKeyForName(name, 0)) return *key;
    if (auto key = extendedKeyForName(name, 0)) return *key;
    return unknownKey();
}

EscapeDecoding decodeEscape(std::u32string_view chars, bool moreMayCome) {
    if (chars.empty()) return complete(kKeyEsc, 0);
    if (isSequenceStart(chars[0])) return decodeSequence(chars, moreMayCome, 0);
    // An Esc typed just before another Esc or a control key (Enter, Backspace, ...) is a key
    // of its own: what follows it is read afresh, so that Esc and then Enter is never lost
    // as one Alt combination.
    if (isControl(chars[0])) return complete(kKeyEsc, 0);
    return complete(keyForAltCharacter(chars[0]), 1);
}

}  // namespace kova
