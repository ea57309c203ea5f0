#include "console/legible_colours.h"

#include <algorithm>
#include <cmath>

namespace kova {

namespace {

double linear(std::uint32_t channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(int colour) {
    const std::uint32_t rgb = kVgaPalette[static_cast<std::size_t>(colour & 15)];
    return 0.2126 * linear(rgb >> 16 & 0xFF) + 0.7152 * linear(rgb >> 8 & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

bool isTextCharacter(unsigned char character) {
    if (character <= ' ' || character == 0x7F || character == 0xFF) return false;
    return character < 0xB0 || character > 0xDF;  // shades, lines and blocks are drawing
}

constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kRed = 4, kBrown = 6, kGrey = 7, kYellow = 14, kWhite = 15;

}  // namespace

double contrastRatio(int colourA, int colourB) {
    const double a = luminance(colourA), b = luminance(colourB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

int legibleForeground(unsigned char character, int foreground, int background) {
    if (!isTextCharacter(character)) return foreground;
    // Black marks a label in place and grey one that is not (and black the side panels'
    // hot keys on blue). In place becomes white on every ground; not in place stays grey
    // where grey is legible, else yellow, and black on green, where nothing light is.
    if (foreground == kBlack && (background == kBlue || background == kRed || background == kBrown || background == kGreen))
        return kWhite;
    if (foreground == kGrey && (background == kRed || background == kBrown)) return kYellow;
    if (foreground == kGrey && background == kGreen) return kBlack;
    return foreground;
}

}  // namespace kova
