#include "terminal/display_mapping.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/cp437.h"
#include "language/charset.h"
#include "language/translate.h"

namespace kova {

ScreenPlacement screenPlacement(int terminalRows, int terminalColumns) {
    return {std::max(0, (terminalRows - kTerminalRowsNeeded) / 2),
            std::max(0, (terminalColumns - kTerminalColumnsNeeded) / 2)};
}

bool terminalFitsScreen(int terminalRows, int terminalColumns) {
    return terminalRows >= kTerminalRowsNeeded && terminalColumns >= kTerminalColumnsNeeded;
}

TerminalCell terminalCellOf(ScreenPlacement placement, int width, int row, int column) {
    const int cellWidth = width == kTerminalColumnsNeeded ? 1 : 2;
    return {placement.top + row - 1, placement.left + cellWidth * (column - 1)};
}

TerminalSize boundedTerminalSize(int terminalRows, int terminalColumns) {
    return {std::min(terminalRows, kMaxTerminalRows), std::min(terminalColumns, kMaxTerminalColumns)};
}

WideCell wideCell(unsigned char character) {
    switch (character) {
        // Single horizontal line going right: ─ ┌ └ ├ ┬ ┴ ┼ and the double-vertical ╓ ╙ ╟ ╥ ╨ ╫.
        case 0xC4: case 0xDA: case 0xC0: case 0xC3: case 0xC2: case 0xC1: case 0xC5:
        case 0xD6: case 0xD3: case 0xC7: case 0xD2: case 0xD0: case 0xD7:
            return {character, 0xC4};
        // Double horizontal line going right: ═ ╔ ╚ ╠ ╦ ╩ ╬ and the single-vertical ╒ ╘ ╞ ╤ ╧ ╪.
        case 0xCD: case 0xC9: case 0xC8: case 0xCC: case 0xCB: case 0xCA: case 0xCE:
        case 0xD5: case 0xD4: case 0xC6: case 0xD1: case 0xCF: case 0xD8:
            return {character, 0xCD};
        // Shades fill the whole cell.
        case 0xB0: case 0xB1: case 0xB2:
            return {character, character};
        default:
            return {character, ' '};
    }
}

int terminalColour(int pcColour, int terminalColours) {
    // Nearest xterm-256 entries to the VGA palette; ANSI order swaps red and blue.
    constexpr std::array<int, 16> kXterm256 = {16, 19, 34, 37, 124, 127, 130, 248,
                                               240, 63, 83, 87, 203, 207, 227, 231};
    constexpr std::array<int, 16> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    const int pc = pcColour & 15;
    if (terminalColours >= 256) return kXterm256[pc];
    if (terminalColours >= 16) return kAnsi[pc];
    return kAnsi[pc] & 7;
}

bool monochromeReverse(int foreground, int background) {
    return background != 0 && (foreground & 7) < background;
}

MonochromeLook monochromeLook(int foreground, int background) {
    constexpr int kBrown = 6, kRed = 4, kGreen = 2;
    MonochromeLook look;
    look.bold = foreground >= 8 || background == kBrown;
    look.underline = background == kGreen;
    // On the reversed ground, text that would stand out reversed stands out plain instead.
    look.reverse = monochromeReverse(foreground, background) != (background == kRed);
    return look;
}

MonochromeCell monochromeCell(unsigned char character, int foreground, int background) {
    const bool blank = character == ' ' || character == 0 || character == 0xFF;
    if (!blank && foreground != background) return {character, monochromeLook(foreground, background)};
    // An empty cell's box, light grey on light grey: kept as a reversed outline, so that the
    // free cells stand out from the field as slots.
    const bool line = character >= 0xB3 && character <= 0xDA;
    if (line && background == 7) return {character, {false, false, true}};
    switch (background) {
        case 7: case 3: return {' ', {false, false, true}};
        case 6: return {0xB0, {}};  // brown: light shade
        case 4: return {0xB1, {}};  // red: medium shade
        case 2: return {0xB2, {}};  // green: dark shade
        default: return {' ', {}};
    }
}

namespace {

// ASCII stand-ins for codes 0..31 and 128..255 (127 is '^').
constexpr std::string_view kAsciiLow = " OOv*%^*ooomfdd*><|!PS_|^v><L-^v";
constexpr std::string_view kAsciiHigh =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(kAsciiLow.size() == 32 && kAsciiHigh.size() == 128);

LineGlyph lineGlyph(unsigned char c) {
    switch (c) {
        case 0xC4: case 0xCD: return LineGlyph::HLine;
        case 0xB3: case 0xBA: return LineGlyph::VLine;
        case 0xDA: case 0xC9: case 0xD5: case 0xD6: return LineGlyph::UpperLeft;
        case 0xBF: case 0xBB: case 0xB8: case 0xB7: return LineGlyph::UpperRight;
        case 0xC0: case 0xC8: case 0xD4: case 0xD3: return LineGlyph::LowerLeft;
        case 0xD9: case 0xBC: case 0xBE: case 0xBD: return LineGlyph::LowerRight;
        case 0xC3: case 0xCC: case 0xC6: case 0xC7: return LineGlyph::LeftTee;
        case 0xB4: case 0xB9: case 0xB5: case 0xB6: return LineGlyph::RightTee;
        case 0xC2: case 0xCB: case 0xD1: case 0xD2: return LineGlyph::TopTee;
        case 0xC1: case 0xCA: case 0xCF: case 0xD0: return LineGlyph::BottomTee;
        case 0xC5: case 0xCE: case 0xD8: case 0xD7: return LineGlyph::Cross;
        case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: case 0xFE: return LineGlyph::Block;
        case 0xB1: return LineGlyph::Board;  // the light and dark shades stay apart from it in ASCII
        case 0x07: case 0xF9: case 0xFA: return LineGlyph::Bullet;
        case 0xF8: return LineGlyph::Degree;
        case 0xF1: return LineGlyph::PlusMinus;
        case 0xF3: return LineGlyph::LessEqual;
        case 0xF2: return LineGlyph::GreaterEqual;
        case 0xE3: return LineGlyph::Pi;
        case 0x9C: return LineGlyph::Sterling;
        case 0x04: return LineGlyph::Diamond;
        case 0x18: case 0x1E: return LineGlyph::UpArrow;
        case 0x19: case 0x1F: return LineGlyph::DownArrow;
        case 0x1B: case 0x11: return LineGlyph::LeftArrow;
        case 0x1A: case 0x10: return LineGlyph::RightArrow;
        default: return LineGlyph::None;
    }
}

}  // namespace

NarrowGlyph narrowGlyph(unsigned char character) {
    char ascii = '^';
    if (character < 32) ascii = kAsciiLow[character];
    else if (character < 127) ascii = static_cast<char>(character);
    else if (character >= 128) ascii = kAsciiHigh[character - 128];
    return {lineGlyph(character), ascii};
}

namespace {

// A message in the language of the texts, as the terminal can show it.
std::u32string terminalText(const char* text, bool unicode) {
    return decodeUtf8(unicode ? std::string(text) : asciiFromUtf8(text)).value_or(U"");
}

}  // namespace

std::u32string tooSmallNotice(bool unicode) {
    // TRANSLATORS: shown alone in a terminal window smaller than 80 x 25, wrapped at its width.
    return terminalText(tr("Amplíe la ventana a 80 x 25 como mínimo"), unicode);
}

// TRANSLATORS: shown below the notice of too small a window; the key stays Ctrl+C.
std::u32string tooSmallLeaveHint(bool unicode) { return terminalText(tr("Ctrl+C para salir"), unicode); }

std::vector<std::u32string> wrapWords(std::u32string_view text, int columns) {
    std::vector<std::u32string> lines;
    if (columns < 1) return lines;
    const auto width = static_cast<std::size_t>(columns);
    std::u32string line;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == U' ') {
            ++at;
            continue;
        }
        std::size_t end = text.find(U' ', at);
        if (end == std::u32string_view::npos) end = text.size();
        std::u32string_view word = text.substr(at, end - at);
        at = end;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += U' ';
        line += word.substr(0, width - line.size());
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace kova
