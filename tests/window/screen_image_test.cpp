// The screen's picture: the page's pixels for the same cells (its palette, its nine-pixel
// cells, 40 columns doubled, blinking cells in their background while hidden), from the
// glyphs that the page's own conversion makes.
#include "window/screen_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "support/test_device.h"

namespace kova {
namespace {

// The top byte of each pixel of the picture, over the red, green and blue of the palette.
constexpr std::uint32_t kOpaque = 0xFF000000u;

// Glyphs with one mark: 'A' has its first and ninth pixel set on row 0, and all nine on row 15.
PcGlyphs markedGlyphs() {
    // A glyph is 16 rows in a run starting at code * 16, each with its nine pixels in the low
    // bits, leftmost highest: 0x101 sets the two ends. All other rows and characters stay blank.
    PcGlyphs glyphs{};
    glyphs['A' * kGlyphHeight + 0] = 0x101;
    glyphs['A' * kGlyphHeight + 15] = 0x1FF;
    return glyphs;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(KovaWindowScreenImage, DrawsACellInItsColoursOnNinePixels) {
    TestDevice device;
    TextScreen screen(device);
    screen.selectTextMode();
    screen.setWidth(80);
    screen.setColours(14, 1);
    screen.clearScreen();
    // Row and column count from 1, so the cell begins at pixel 4 * 9 = 36 across and 2 * 16 = 32
    // down.
    screen.moveCursor(3, 5);
    screen.printText("A");
    const PcGlyphs glyphs = markedGlyphs();
    ScreenImage image(glyphs);
    image.take(screen);
    const std::uint32_t yellow = kOpaque | 0xffff55, blue = kOpaque | 0x0000aa;
    const int left = 4 * kGlyphWidth, top = 2 * kGlyphHeight;
    EXPECT_EQ(image.pixel(left, top), yellow);
    EXPECT_EQ(image.pixel(left + 1, top), blue);
    EXPECT_EQ(image.pixel(left + 8, top), yellow);   // the ninth column, as the glyph file has it
    EXPECT_EQ(image.pixel(left + 9, top), blue);     // the next cell
    for (int x = 0; x < kGlyphWidth; ++x) EXPECT_EQ(image.pixel(left + x, top + 15), yellow);
    // Row 16 already belongs to the cell below, which is blank.
    EXPECT_EQ(image.pixel(left, top + 16), blue);
    EXPECT_EQ(image.pixel(0, 0), blue);
    EXPECT_EQ(image.pixel(kImageWidth - 1, kImageHeight - 1), blue);
}

TEST(KovaWindowScreenImage, FortyColumnsAreDoubledAcross) {
    TestDevice device;
    TextScreen screen(device);
    screen.selectTextMode();
    screen.setWidth(40);
    screen.setColours(15, 0);
    screen.clearScreen();
    screen.moveCursor(1, 40);
    screen.printText("A");
    const PcGlyphs glyphs = markedGlyphs();
    ScreenImage image(glyphs);
    image.take(screen);
    const std::uint32_t white = kOpaque | 0xffffff, black = kOpaque;
    // Column 40, the last: it begins at 39 * 18 = 702 and ends at the picture's edge, 720. Pixel x
    // of the glyph covers 2x and 2x + 1, so the ninth falls on 16 and 17.
    const int left = 39 * 2 * kGlyphWidth;
    EXPECT_EQ(left + 2 * kGlyphWidth, kImageWidth);
    EXPECT_EQ(image.pixel(left, 0), white);
    EXPECT_EQ(image.pixel(left + 1, 0), white);
    EXPECT_EQ(image.pixel(left + 2, 0), black);
    EXPECT_EQ(image.pixel(left + 16, 0), white);
    EXPECT_EQ(image.pixel(left + 17, 0), white);
    // The width is in columns of text, not in pixels.
    EXPECT_EQ(image.width(), 40);
}

TEST(KovaWindowScreenImage, BlinkingCellsShowTheirBackgroundWhileHidden) {
    TestDevice device;
    TextScreen screen(device);
    screen.selectTextMode();
    screen.setColours(7, 1);
    screen.clearScreen();
    screen.moveCursor(2, 1);
    // 23 is colour 7 with 16 added for blinking.
    screen.setColours(23, 1);  // blinking light grey, the prompt's mark
    screen.printText("A");
    screen.setColours(14, 1);
    // A steady cell beside the blinking one, to show that hiding acts on single cells.
    screen.printText("A");
    const PcGlyphs glyphs = markedGlyphs();
    ScreenImage image(glyphs);
    image.take(screen);
    const std::uint32_t grey = kOpaque | 0xaaaaaa, blue = kOpaque | 0x0000aa, yellow = kOpaque | 0xffff55;
    EXPECT_TRUE(image.anyBlinking());
    EXPECT_EQ(image.pixel(0, kGlyphHeight), grey);
    // Takes effect on the cells already taken, without another take().
    image.setBlinkShown(false);
    EXPECT_EQ(image.pixel(0, kGlyphHeight), blue);
    EXPECT_EQ(image.pixel(kGlyphWidth, kGlyphHeight), yellow) << "a steady cell keeps its foreground";
    image.setBlinkShown(true);
    EXPECT_EQ(image.pixel(0, kGlyphHeight), grey);

    // Cleared, nothing blinks.
    screen.present();
    screen.setColours(7, 1);
    screen.clearScreen();
    image.take(screen);
    EXPECT_FALSE(image.anyBlinking());
}

TEST(KovaWindowScreenImage, OnlyChangedRowsAreTaken) {
    TestDevice device;
    TextScreen screen(device);
    screen.selectTextMode();
    screen.setColours(7, 0);
    screen.clearScreen();
    const PcGlyphs glyphs = markedGlyphs();
    ScreenImage image(glyphs);
    // The first take has nothing to build on, so it reports every row.
    EXPECT_TRUE(image.take(screen).all());
    screen.present();
    screen.moveCursor(7, 1);
    screen.printText("A");
    const auto rows = image.take(screen);
    // present() came between the two takes, so the rows of clearScreen no longer count as changed
    // and only the printed one is left. Row 7 of the screen is bit 6.
    EXPECT_EQ(rows.count(), 1u);
    EXPECT_TRUE(rows.test(6));
}

TEST(KovaWindowScreenImage, TheGlyphFileIsReadAsThePageReadsIt) {
    // Two bytes for each glyph row, the low one first, so these two ones make 0x101.
    std::string bytes(sizeof(PcGlyphs), '\0');
    bytes[2 * ('A' * kGlyphHeight)] = '\x01';
    bytes[2 * ('A' * kGlyphHeight) + 1] = '\x01';
    const auto glyphs = readGlyphs(bytes);
    ASSERT_TRUE(glyphs);
    EXPECT_EQ((*glyphs)['A' * kGlyphHeight], 0x101);
    EXPECT_FALSE(readGlyphs(bytes.substr(1))) << "cut short";
    bytes[1] = '\x02';  // a row of ten pixels
    // With 2 in its high byte the row is 0x200, above the largest nine-pixel row, 0x1FF.
    EXPECT_FALSE(readGlyphs(bytes));

    // The build's own conversion of the console font: the line characters 192-223 join
    // across cells, the rest keep their ninth column blank.
    const auto converted = readGlyphs(fileText(KOVA_GLYPHS));
    ASSERT_TRUE(converted) << KOVA_GLYPHS;
    const auto row = [&](int code, int y) { return (*converted)[static_cast<std::size_t>(code * kGlyphHeight + y)]; };
    // One full row is enough for the line character 0xC4, so its flag starts false; the letter
    // must have its lowest bit clear in all rows, so that flag starts true.
    bool lineJoins = false, letterKeepsNinth = true;
    for (int y = 0; y < kGlyphHeight; ++y) {
        lineJoins = lineJoins || row(0xC4, y) == 0x1FF;
        letterKeepsNinth = letterKeepsNinth && (row('A', y) & 1) == 0;
    }
    EXPECT_TRUE(lineJoins);
    EXPECT_TRUE(letterKeepsNinth);
}

TEST(KovaWindowScreenImage, PaletteAndBlinkAreThePages) {
    // The page's source is read as text, so the two palettes cannot drift apart unnoticed.
    const std::string page = fileText(std::string(KOVA_SOURCE_DIR) + "/src/web/page/kova-screen.js");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(page, found, std::regex(R"(const PALETTE = \[([^\]]*)\])")));
    // A named string, because the iterator below keeps referring to it while it runs.
    const std::string list = found[1];
    std::vector<std::uint32_t> colours;
    const std::regex hex("0x([0-9a-f]{6})");
    for (std::sregex_iterator it(list.begin(), list.end(), hex), end; it != end; ++it)
        colours.push_back(static_cast<std::uint32_t>(std::stoul((*it)[1], nullptr, 16)));
    // The order counts as well, since a colour's number is its place in the list.
    EXPECT_EQ(colours, std::vector<std::uint32_t>(kVgaColours.begin(), kVgaColours.end()));
    EXPECT_NE(page.find("const BLINK_MS = 16000 / 70;"), std::string::npos);
    // In whole microseconds: 16,000,000 / 70 gives 228,571, the page's 228.57 ms.
    EXPECT_EQ(kBlinkPhase.count(), 16'000'000 / 70);
}

}  // namespace
}  // namespace kova
