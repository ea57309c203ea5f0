#include "terminal/key_decoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kova {

namespace {

PcKey ext(int scan) { return PcKey::extended(static_cast<unsigned char>(scan)); }
PcKey ord(int code) { return PcKey::ordinary(static_cast<unsigned char>(code)); }

std::string show(const PcKey& key) {
    std::string text;
    for (unsigned char c : key.text()) text += std::to_string(c) + " ";
    return text;
}

TEST(KeyForKeyName, MapsLibraryKeysToPcCodes) {
    const struct {
        const char* name;
        PcKey key;
    } cases[] = {
        {"KEY_UP", ext(72)},      {"KEY_DOWN", ext(80)},    {"KEY_LEFT", ext(75)},
        {"KEY_RIGHT", ext(77)},   {"KEY_HOME", ext(71)},    {"KEY_END", ext(79)},
        {"KEY_PPAGE", ext(73)},   {"KEY_NPAGE", ext(81)},   {"KEY_IC", ext(82)},
        {"KEY_DC", ext(83)},      {"KEY_B2", ext(76)},      {"KEY_A1", ext(71)},
        {"KEY_C3", ext(81)},      {"KEY_BTAB", ext(15)},    {"KEY_ENTER", ord(13)},
        {"KEY_BACKSPACE", ord(8)},
        // Shift with a grey key is the plain key on the PC.
        {"KEY_SR", ext(72)},      {"KEY_SF", ext(80)},      {"KEY_SLEFT", ext(75)},
        {"KEY_SDC", ext(83)},
        // Function keys: plain, then Shift, Ctrl, Ctrl+Shift, Alt by twelves.
        {"KEY_F(1)", ext(59)},    {"KEY_F(10)", ext(68)},   {"KEY_F(11)", ext(133)},
        {"KEY_F(12)", ext(134)},  {"KEY_F(13)", ext(84)},   {"KEY_F(24)", ext(136)},
        {"KEY_F(25)", ext(94)},   {"KEY_F(36)", ext(138)},  {"KEY_F(37)", ext(94)},
        {"KEY_F(49)", ext(104)},  {"KEY_F(52)", ext(107)},  {"KEY_F(54)", ext(109)},
        {"KEY_F(57)", ext(112)},  {"KEY_F(60)", ext(140)},
        // Modified cursor keys, by their extended names.
        {"kUP5", ext(141)},       {"kDN5", ext(145)},       {"kLFT5", ext(115)},
        {"kRIT5", ext(116)},      {"kUP3", ext(152)},       {"kDN3", ext(160)},
        {"kLFT3", ext(155)},      {"kRIT3", ext(157)},      {"kUP2", ext(72)},
        {"kHOM5", ext(119)},      {"kEND5", ext(117)},      {"kPRV5", ext(132)},
        {"kNXT5", ext(118)},      {"kIC5", ext(146)},       {"kDC5", ext(147)},
        {"kHOM3", ext(151)},      {"kDC3", ext(163)},       {"kUP7", ext(152)},
        {"kUP6", ext(141)},       {"kDN", ext(80)},
        // Anything else is one fixed unknown key, never an arrow.
        {"KEY_MOUSE", ext(kScanUnknown)}, {"KEY_F(99)", ext(kScanUnknown)},
        {"kUP9", ext(kScanUnknown)},      {"kFOO5", ext(kScanUnknown)},
        {"", ext(kScanUnknown)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(keyForKeyName(c.name)), show(c.key)) << c.name;
}

TEST(KeyForCharacter, GivesCodePage437AndControlBytes) {
    const struct {
        char32_t character;
        PcKey key;
    } cases[] = {
        {U'a', ord('a')},     {U'A', ord('A')},     {U' ', ord(' ')},     {U'~', ord('~')},
        {13, ord(13)},        {10, ord(13)},        {8, ord(8)},          {127, ord(8)},
        {9, ord(9)},          {27, ord(27)},        {19, ord(19)},        {17, ord(17)},
        {1, ord(1)},          {0, ext(3)},
        {U'ñ', ord(164)},     {U'Ñ', ord(165)},     {U'á', ord(160)},     {U'é', ord(130)},
        {U'ü', ord(129)},     {U'¿', ord(168)},     {U'│', ord(179)},     {U'░', ord(176)},
        {U'\u00A0', ord(255)},
        // Outside code page 437, and the glyphs of control codes (← would be Esc).
        {U'€', ext(kScanUnknown)}, {U'中', ext(kScanUnknown)}, {U'←', ext(kScanUnknown)},
        {U'☺', ext(kScanUnknown)}, {U'⌂', ext(kScanUnknown)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(keyForCharacter(c.character)), show(c.key)) << static_cast<unsigned>(c.character);
}

TEST(DecodeEscape, CompleteSequences) {
    const struct {
        std::u32string chars;  // what came after the Esc
        PcKey key;
    } cases[] = {
        // Arrows in CSI and SS3 form, and their modified forms.
        {U"[A", ext(72)},        {U"[B", ext(80)},        {U"[C", ext(77)},        {U"[D", ext(75)},
        {U"OA", ext(72)},        {U"OB", ext(80)},        {U"OC", ext(77)},        {U"OD", ext(75)},
        {U"[1;5A", ext(141)},    {U"[1;5B", ext(145)},    {U"[1;5D", ext(115)},    {U"[1;5C", ext(116)},
        {U"[1;3A", ext(152)},    {U"[1;2A", ext(72)},     {U"[1;7A", ext(152)},    {U"[1;9A", ext(152)},
        {U"O5A", ext(141)},      {U"[a", ext(72)},        {U"Oa", ext(141)},
        // Home, End and the editing keys.
        {U"[H", ext(71)},        {U"[F", ext(79)},        {U"OH", ext(71)},        {U"OF", ext(79)},
        {U"[1~", ext(71)},       {U"[4~", ext(79)},       {U"[7~", ext(71)},       {U"[8~", ext(79)},
        {U"[2~", ext(82)},       {U"[3~", ext(83)},       {U"[5~", ext(73)},       {U"[6~", ext(81)},
        {U"[1;5H", ext(119)},    {U"[3;5~", ext(147)},    {U"[3;3~", ext(163)},    {U"[5^", ext(132)},
        {U"[E", ext(76)},        {U"OE", ext(76)},        {U"[Z", ext(15)},
        // Function keys and their Shift, Ctrl and Alt forms.
        {U"OP", ext(59)},        {U"OS", ext(62)},        {U"[11~", ext(59)},      {U"[15~", ext(63)},
        {U"[17~", ext(64)},      {U"[21~", ext(68)},      {U"[23~", ext(133)},     {U"[24~", ext(134)},
        {U"[1;2P", ext(84)},     {U"[1;5P", ext(94)},     {U"[1;3P", ext(104)},    {U"[1;3S", ext(107)},
        {U"[17;3~", ext(109)},   {U"[20;3~", ext(112)},   {U"[24;3~", ext(140)},   {U"[15;2~", ext(88)},
        {U"O2P", ext(84)},       {U"[[A", ext(59)},       {U"[[E", ext(63)},
        // The keypad in application mode.
        {U"OM", ord(13)},        {U"Op", ord('0')},       {U"Oy", ord('9')},       {U"Ok", ord('+')},
        // Alt with a character.
        {U"a", ext(30)},         {U"A", ext(30)},         {U"x", ext(45)},         {U"q", ext(16)},
        {U"m", ext(50)},         {U"1", ext(120)},        {U"0", ext(129)},        {U"=", ext(131)},
        {U"\u00F1", ext(kScanUnknown)},
        // Unknown sequences: one unknown key, not an Esc and stray characters.
        {U"[99~", ext(kScanUnknown)},    {U"[I", ext(kScanUnknown)},     {U"[?1;2c", ext(kScanUnknown)},
        {U"[1;5x", ext(kScanUnknown)},   {U"[<0;3;4M", ext(kScanUnknown)}, {U"O~", ext(kScanUnknown)},
        {U"[1:2A", ext(kScanUnknown)},   {U"[ A", ext(kScanUnknown)},
        // rxvt's Shift+arrows have no parameters; with them no terminal sends a..d.
        {U"[b", ext(80)},                {U"[c", ext(77)},                {U"[d", ext(75)},
        {U"[27a", ext(kScanUnknown)},    {U"[1;5b", ext(kScanUnknown)},   {U"[2c", ext(kScanUnknown)},
        {U"[;d", ext(kScanUnknown)},
    };
    for (const auto& c : cases) {
        const EscapeDecoding decoded = decodeEscape(c.chars, true);
        const std::string label(c.chars.begin(), c.chars.end());
        EXPECT_TRUE(decoded.complete) << label;
        EXPECT_EQ(show(decoded.key), show(c.key)) << label;
        EXPECT_EQ(decoded.length, c.chars.size()) << label;
    }
}

TEST(DecodeEscape, TruncatedSequencesWaitThenBecomeOneKey) {
    const struct {
        std::u32string chars;
        PcKey whenNothingFollows;
    } cases[] = {
        {U"[", ext(26)},  // Alt+[
        {U"O", ext(24)},  // Alt+O
        {U"[1", ext(kScanUnknown)},
        {U"[1;", ext(kScanUnknown)},
        {U"[1;5", ext(kScanUnknown)},
        {U"[[", ext(kScanUnknown)},
        {U"O5", ext(kScanUnknown)},
    };
    for (const auto& c : cases) {
        const std::string label(c.chars.begin(), c.chars.end());
        EXPECT_FALSE(decodeEscape(c.chars, true).complete) << label;
        const EscapeDecoding decided = decodeEscape(c.chars, false);
        EXPECT_TRUE(decided.complete) << label;
        EXPECT_EQ(show(decided.key), show(c.whenNothingFollows)) << label;
    }
    // A sequence that never ends is given up on after 32 characters, however many came.
    for (std::size_t digits : {31u, 40u}) {
        const EscapeDecoding cut = decodeEscape(U"[" + std::u32string(digits, U'1'), true);
        EXPECT_TRUE(cut.complete) << digits;
        EXPECT_EQ(cut.length, 32u) << digits;
    }
}

TEST(DecodeEscape, CharacterThatBreaksASequenceIsNewInput) {
    const struct {
        std::u32string chars;
        PcKey key;
        std::size_t length;
    } cases[] = {
        {U"[1\x1b", ext(kScanUnknown), 2},  // a new Esc starts the next key
        {U"[1;\r", ext(kScanUnknown), 3},
        {U"O\u00F1", ext(kScanUnknown), 1},
        // An Esc before another Esc or a control key stands alone; the rest is new input.
        {U"\x1b", ord(27), 0},
        {U"\x1b[A", ord(27), 0},
        {U"\x1bx", ord(27), 0},
        {U"\r", ord(27), 0},
        {U"\x7f", ord(27), 0},
        {U"\x01", ord(27), 0},
        {U"ab", ext(30), 1},                // Alt+a, then b
    };
    for (const auto& c : cases) {
        const EscapeDecoding decoded = decodeEscape(c.chars, true);
        const std::string label(c.chars.begin(), c.chars.end());
        EXPECT_TRUE(decoded.complete) << label;
        EXPECT_EQ(show(decoded.key), show(c.key)) << label;
        EXPECT_EQ(decoded.length, c.length) << label;
    }
}

TEST(DecodeEscape, PasteMarksAreNoKeys) {
    const struct {
        std::u32string chars;
        PasteMark mark;
    } cases[] = {
        {U"[200~", PasteMark::Start}, {U"[201~", PasteMark::End},  {U"[202~", PasteMark::None},
        {U"[200;2~", PasteMark::None}, {U"[20~", PasteMark::None}, {U"[200^", PasteMark::None},
    };
    for (const auto& c : cases) {
        const std::string label(c.chars.begin(), c.chars.end());
        const EscapeDecoding decoded = decodeEscape(c.chars + U"x", true);
        EXPECT_TRUE(decoded.complete) << label;
        EXPECT_EQ(decoded.paste, c.mark) << label;
        EXPECT_EQ(decoded.length, c.chars.size()) << label;  // the pasted text follows
        if (c.mark != PasteMark::None) {
            EXPECT_EQ(show(decoded.key), show(ext(kScanUnknown))) << label;
        }
    }
}

// Mouse reports in the SGR and the legacy encoding give what the pointer did, and are no
// keys; the wheel, motion without a button and malformed reports are inert.
TEST(DecodeEscape, MouseReportsAreNoKeys) {
    using A = PointerAction;
    using B = PointerButton;
    const std::optional<MouseReport> none;
    const auto report = [](A action, B button, int x, int y) { return std::optional<MouseReport>({action, button, x, y}); };
    const struct {
        std::u32string chars;
        std::optional<MouseReport> mouse;
    } cases[] = {
        {U"[<0;10;5M", report(A::Press, B::Left, 10, 5)},
        {U"[<0;10;5m", report(A::Release, B::Left, 10, 5)},
        {U"[<2;1;1M", report(A::Press, B::Right, 1, 1)},
        {U"[<1;300;120M", report(A::Press, B::Middle, 300, 120)},
        {U"[<32;11;5M", report(A::Drag, B::Left, 11, 5)},
        {U"[<16;3;4M", report(A::Press, B::Left, 3, 4)},  // Ctrl+click
        {U"[<35;11;5M", none},                             // motion without a button
        {U"[<64;10;5M", none},                             // the wheel
        {U"[<65;10;5M", none},
        {U"[<0;0;5M", none},
        {U"[<0;10M", none},
        {U"[<0;10;5;1M", none},
        {U"[<0;10;5~", none},
        {U"[<0;99999999999;5M", none},
        {U"[M !&", report(A::Press, B::Left, 1, 6)},        // 32 + 0, 32 + 1, 32 + 6
        {U"[M#5%", report(A::Release, B::Other, 21, 5)},   // the legacy release names no button
        {U"[M@!!", report(A::Drag, B::Left, 1, 1)},
        {U"[M`!!", none},                                   // the wheel
        {U"[M \u0170!", report(A::Press, B::Left, 336, 1)}, // the UTF-8 form of a far column
        {U"[M  !", none},                                   // column 0
    };
    for (const auto& c : cases) {
        const std::string label(c.chars.begin(), c.chars.end());
        SCOPED_TRACE(label);
        const EscapeDecoding decoded = decodeEscape(c.chars + U"x", true);
        EXPECT_TRUE(decoded.complete);
        EXPECT_TRUE(decoded.isMouseReport);
        EXPECT_EQ(decoded.length, c.chars.size());
        EXPECT_EQ(decoded.key, unknownKey());
        ASSERT_EQ(decoded.mouse.has_value(), c.mouse.has_value());
        if (c.mouse) {
            EXPECT_EQ(decoded.mouse->action, c.mouse->action);
            EXPECT_EQ(decoded.mouse->button, c.mouse->button);
            EXPECT_EQ(decoded.mouse->x, c.mouse->x);
            EXPECT_EQ(decoded.mouse->y, c.mouse->y);
        }
    }
    // A report cut short waits for the rest, and is inert when nothing more comes.
    for (const std::u32string cut : {U"[<0;10", U"[M", U"[M !"}) {
        EXPECT_FALSE(decodeEscape(cut, true).complete);
        const EscapeDecoding decided = decodeEscape(cut, false);
        EXPECT_TRUE(decided.complete && decided.isMouseReport && !decided.mouse.has_value());
    }
    // A legacy report cut short by a control character (the Esc of the next report) ends
    // there, inert, and leaves that character as new input.
    for (const std::u32string cut : {U"[M\x1B[M !!", U"[M \x1B[M !!", U"[M !\x1B[M !!", U"[M\r"}) {
        SCOPED_TRACE(std::string(cut.begin(), cut.end()));
        const EscapeDecoding decoded = decodeEscape(cut, true);
        EXPECT_TRUE(decoded.complete && decoded.isMouseReport && !decoded.mouse.has_value());
        EXPECT_EQ(decoded.length, cut.find_first_of(U"\x1B\r"));
    }
    // CSI M with parameters is no mouse report.
    EXPECT_FALSE(decodeEscape(U"[2M", true).isMouseReport);
}

TEST(DecodeEscape, NoArrowCodeForUnknownKeys) {
    for (PcKey arrow : {kKeyUp, kKeyDown, kKeyLeft, kKeyRight}) EXPECT_NE(unknownKey(), arrow);
    EXPECT_EQ(decodeEscape(U"", false).key, ord(27));
}

}  // namespace

}  // namespace kova
