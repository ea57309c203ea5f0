#pragma once

#include <array>
#include <cstdint>

namespace kova {

// The 16 colours of the VGA text palette as 0xRRGGBB, by PC colour number; the browser
// paints these, and a terminal with 256 colours shows their nearest entries.
inline constexpr std::array<std::uint32_t, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The contrast ratio of two PC colours (0..15) in the VGA palette, 1 to 21, by the relative
// luminance of sRGB colours (the WCAG definition).
double contrastRatio(int colourA, int colourB);

// The legible text colours: the foreground that a text character (a letter, digit or sign;
// not a blank, line or block character, nor one of the symbols below 32) takes on
// `background` instead of `foreground`. Black on blue, and the pieces' labels that fall
// short, become colours that stand 4.5:1 from their ground; a label in place keeps a colour
// of its own (white) beside one that is not. Every other pair is left as it is.
int legibleForeground(unsigned char character, int foreground, int background);

}  // namespace kova
