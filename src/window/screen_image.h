#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/text_screen.h"

namespace kova {

// The PC text screen as the VGA showed it: 25 rows of 9 x 16 pixel cells on 720 x 400,
// 40-column modes doubled across.
inline constexpr int kImageWidth = 720;
inline constexpr int kImageHeight = 400;
inline constexpr int kGlyphHeight = 16;
inline constexpr int kGlyphWidth = 9;

// The PC font as the build converts it (src/web/tools/convert-font.mjs, the page's own
// glyph file): 256 glyphs of 16 rows, each row bits 8..0 as the nine pixels from left to
// right, the ninth column already joined for the line-drawing codes.
using PcGlyphs = std::array<std::uint16_t, 256 * kGlyphHeight>;

// The glyphs of a glyph file's bytes (little-endian 16-bit rows); nothing when the bytes are
// not one.
std::optional<PcGlyphs> readGlyphs(std::string_view bytes);

// The 16 VGA text colours as 0xRRGGBB, the page's palette.
extern const std::array<std::uint32_t, 16> kVgaColours;

// Blinking text toggles every 16 frames of the VGA's 70 Hz.
inline constexpr std::chrono::microseconds kBlinkPhase{16'000'000 / 70};

// The picture of the screen, pixel for pixel what the page's canvas shows for the same
// cells: it keeps the cells it was last given and draws the rows that changed, blinking
// cells in the foreground while the blink shows them and in their background while not.
class ScreenImage {
public:
    explicit ScreenImage(const PcGlyphs& glyphs);

    // Takes the rows of `screen` that changed (all of them after a change of width) and
    // draws them; returns which rows were drawn.
    std::bitset<kScreenRows> take(const TextScreen& screen);
    // Shows or hides the blinking cells, redrawing those that change.
    void setBlinkShown(bool shown);
    bool blinkShown() const { return blinkShown_; }
    // Whether any cell on the screen blinks.
    bool anyBlinking() const { return blinkingRows_.any(); }

    int width() const { return width_; }
    // 0xFFRRGGBB, row after row of kImageWidth.
    const std::uint32_t* pixels() const { return pixels_.data(); }
    std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y * kImageWidth + x)]; }

private:
    void drawRow(int row, bool onlyBlinking);
    void drawCell(int row, int column, const Cell& cell);

    const PcGlyphs& glyphs_;
    std::array<std::array<Cell, kMaxColumns>, kScreenRows> cells_{};
    int width_ = 80;
    bool blinkShown_ = true;
    std::bitset<kScreenRows> blinkingRows_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace kova
