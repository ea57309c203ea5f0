/*
 * Turns text cells into a 32-bit pixel image through the font's glyph rows. take copies each
 * changed row into cells_ and draws it from there, so setBlinkShown can later redraw blinking
 * cells without the TextScreen. Both go through drawRow and drawCell, which rely on width_ and
 * blinkShown_ being set beforehand.
 */
#include "window/screen_image.h"

namespace kova {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

}  // namespace

const std::array<std::uint32_t, 16> kVgaColours = {
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
};

std::optional<PcGlyphs> readGlyphs(std::string_view bytes) {
    PcGlyphs glyphs{};
    // 4096 rows of two bytes: exactly 8192 bytes, or the file is refused.
    if (bytes.size() != glyphs.size() * 2) return std::nullopt;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[2 * i]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
        glyphs[i] = static_cast<std::uint16_t>(low | high << 8);
        // A row holds nine pixels, so 0x1FF is the largest value accepted.
        if (glyphs[i] >= 1u << kGlyphWidth) return std::nullopt;
    }
    return glyphs;
}

// Keeps a reference to the glyphs, not a copy: they must outlive the image.
ScreenImage::ScreenImage(const PcGlyphs& glyphs)
    : glyphs_(glyphs), pixels_(static_cast<std::size_t>(kImageWidth * kImageHeight), kOpaque) {}

std::bitset<kScreenRows> ScreenImage::take(const TextScreen& screen) {
    std::bitset<kScreenRows> rows = screen.dirtyRows();
    // A new width moves every cell's pixels, so rows not marked dirty must be redrawn too.
    if (screen.layoutChanged() || screen.width() != width_) rows.set();
    width_ = screen.width();
    for (int row = 0; row < kScreenRows; ++row) {
        if (!rows.test(static_cast<std::size_t>(row))) continue;
        bool blinking = false;
        for (int column = 0; column < width_; ++column) {
            const Cell& cell = screen.cell(row + 1, column + 1);
            cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = cell;
            blinking = blinking || cell.blink;
        }
        // Set or cleared on every redraw, so a row that stops blinking drops out of anyBlinking.
        blinkingRows_.set(static_cast<std::size_t>(row), blinking);
        drawRow(row, false);
    }
    return rows;
}

void ScreenImage::setBlinkShown(bool shown) {
    if (shown == blinkShown_) return;
    blinkShown_ = shown;
    for (int row = 0; row < kScreenRows; ++row)
        if (blinkingRows_.test(static_cast<std::size_t>(row))) drawRow(row, true);
}

void ScreenImage::drawRow(int row, bool onlyBlinking) {
    for (int column = 0; column < width_; ++column) {
        const Cell& cell = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        if (!onlyBlinking || cell.blink) drawCell(row, column, cell);
    }
}

void ScreenImage::drawCell(int row, int column, const Cell& cell) {
    const std::uint32_t background = kOpaque | kVgaColours[cell.background & 7];
    const bool hidden = cell.blink && !blinkShown_;
    const std::uint32_t foreground = hidden ? background : kOpaque | kVgaColours[cell.foreground & 15];
    // 40 columns x 9 pixels x 2 fills the 720-pixel line, as 80 x 9 does undoubled.
    const int repeat = width_ == 40 ? 2 : 1;
    for (int y = 0; y < kGlyphHeight; ++y) {
        const unsigned bits = glyphs_[static_cast<std::size_t>(cell.character * kGlyphHeight + y)];
        // At 80 columns, row 1, column 2, y 0 starts at 16 x 720 + 2 x 9 = 11538.
        std::uint32_t* at = &pixels_[static_cast<std::size_t>((row * kGlyphHeight + y) * kImageWidth +
                                                              column * kGlyphWidth * repeat)];
        // Bit 8 is the leftmost pixel, hence the countdown.
        for (int x = kGlyphWidth - 1; x >= 0; --x) {
            const std::uint32_t colour = bits & (1u << x) ? foreground : background;
            for (int i = 0; i < repeat; ++i) *at++ = colour;
        }
    }
}

}  // namespace kova
