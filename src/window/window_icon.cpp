/*
 * Paints the icon from a four by four table of colours: an entry that is not 0 becomes a 16-pixel
 * cell made of three nested squares, and a 0 entry leaves its pixels fully transparent.
 */
#include "window/window_icon.h"

#include <array>

namespace kova {

namespace {

constexpr std::uint32_t kBlue = 0xFF0000AA, kBrown = 0xFFAA5500, kRed = 0xFFAA0000, kGreen = 0xFF00AA00;
constexpr std::uint32_t kHole = 0xFF000000, kFrame = 0xFFAAAAAA;
constexpr int kCell = kIconSize / 4;

// The ordered cross, four cells a side: each piece in the colour of the quadrant that is its
// home; 0 outside the cross.
constexpr std::array<std::array<std::uint32_t, 4>, 4> kCross = {{
    {0, kBlue, kBrown, 0},
    {kBlue, kBlue, kBrown, kBrown},
    {kRed, kRed, kGreen, kGreen},
    {0, kRed, kGreen, 0},
}};

// Nothing is clipped here: the square must lie wholly inside the image.
void fill(std::vector<std::uint32_t>& pixels, int x, int y, int size, std::uint32_t colour) {
    for (int row = y; row < y + size; ++row)
        for (int column = x; column < x + size; ++column) pixels[static_cast<std::size_t>(row * kIconSize + column)] = colour;
}

}  // namespace

std::vector<std::uint32_t> windowIconPixels() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kIconSize * kIconSize), 0);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const std::uint32_t colour = kCross[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            if (colour == 0) continue;
            // Each square covers the middle of the one before, so the order matters: 16 pixels of
            // black, 14 of grey, then 10 of colour, which leaves a black edge 1 pixel wide and a
            // grey frame 2 wide.
            fill(pixels, column * kCell, row * kCell, kCell, kHole);
            fill(pixels, column * kCell + 1, row * kCell + 1, kCell - 2, kFrame);
            fill(pixels, column * kCell + 3, row * kCell + 3, kCell - 6, colour);
        }
    }
    return pixels;
}

}  // namespace kova
