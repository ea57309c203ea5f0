/*
 * Turns PC colours, blinking and the border into attributes and pair numbers for the library.
 * setUp() picks a mode and defines its pairs; the look methods later compute the same numbers
 * again through pairFor() and borderPair(), so definition and use must keep one formula. Until
 * setUp() finds enough colours, the mode stays Monochrome and everything uses pair 0.
 */
#include "terminal/terminal_colours.h"

#include <cstdlib>

#include "terminal/display_mapping.h"

namespace kova {

namespace {

constexpr int kFullPairs = 1 + 16 * 8 + 16;  // pair 0, the cells, the borders

// The cells take pairs 1..128, so border 0 is pair 129 and border 15 is pair 144.
int borderPair(int border) { return 1 + 16 * 8 + border; }

attr_t monochromeAttributes(MonochromeLook mono) {
    return (mono.bold ? A_BOLD : A_NORMAL) | (mono.underline ? A_UNDERLINE : A_NORMAL) | (mono.reverse ? A_REVERSE : A_NORMAL);
}

// NO_COLOR (set and not empty) asks for no colours: the look of a terminal without any.
bool coloursRefused() {
    const char* noColour = std::getenv("NO_COLOR");
    return noColour && *noColour;
}

}  // namespace

void TerminalColours::setUp() {
    if (coloursRefused() || !has_colors() || start_color() == ERR) return;
    const int colours = COLORS;
    if (COLORS >= 16 && COLOR_PAIRS >= kFullPairs) {
        // Set before the loops, because pairFor() numbers the pairs by mode.
        mode_ = Mode::Full;
        for (int fg = 0; fg < 16; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                init_extended_pair(pairFor(fg, bg), terminalColour(fg, colours), terminalColour(bg, colours));
        // Border cells are painted as blanks, so only the background of these pairs shows.
        for (int b = 0; b < 16; ++b) init_extended_pair(borderPair(b), terminalColour(0, colours), terminalColour(b, colours));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        mode_ = Mode::Eight;
        for (int fg = 0; fg < 8; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                if (pairFor(fg, bg) != 0) init_pair(static_cast<short>(pairFor(fg, bg)), static_cast<short>(terminalColour(fg, 8)),
                                                    static_cast<short>(terminalColour(bg, 8)));
    }
}

// The pair of a foreground 0..15 on a background 0..7.
int TerminalColours::pairFor(int fg, int bg) const {
    if (mode_ == Mode::Full) return 1 + fg * 8 + bg;
    // 8 x 8: light grey on black is pair 0, which the library fixes as exactly that.
    const int pair = (fg & 7) * 8 + bg;
    // The two change places: 7 on 0 computes 56 and becomes 0, 0 on 0 becomes 56, and the 64 pairs
    // stay distinct.
    return pair == 7 * 8 ? 0 : pair == 0 ? 7 * 8 : pair;
}

Look TerminalColours::lookOf(int fg, int bg, bool blink) const {
    attr_t attributes = blink ? A_BLINK : A_NORMAL;
    switch (mode_) {
        case Mode::Full: return {attributes, pairFor(fg, bg)};
        case Mode::Eight:
            // pairFor() keeps the low three bits, so 12 shares the pair of 4 and bold tells them
            // apart.
            if (fg >= 8) attributes |= A_BOLD;
            return {attributes, pairFor(fg, bg)};
        case Mode::Monochrome: return {attributes | monochromeAttributes(monochromeLook(fg, bg)), 0};
    }
    return {attributes, 0};
}

TerminalColours::Shown TerminalColours::shownCell(const Cell& cell) const {
    const bool blink = cell.blink && !steadyBlink_;
    if (mode_ != Mode::Monochrome) return {cell.character, lookOf(cell.foreground, cell.background, blink)};
    // Not through lookOf(), since here the character may change along with the look.
    const MonochromeCell mono = monochromeCell(cell.character, cell.foreground, cell.background);
    return {mono.character, Look{(blink ? A_BLINK : A_NORMAL) | monochromeAttributes(mono.look), 0}};
}

Look TerminalColours::borderLook(int border) const {
    if (mode_ == Mode::Full) return {A_NORMAL, borderPair(border)};
    // Only eight backgrounds exist here, so border 12 shows as 4.
    return lookOf(0, border & 7, false);
}

}  // namespace kova
