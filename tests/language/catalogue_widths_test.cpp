#include <gtest/gtest.h>

#include <string_view>

#include "language/catalogue.h"

namespace kova {
namespace {

// The width of a UTF-8 text's longest line, in characters.
std::size_t widestLine(std::string_view text) {
    std::size_t widest = 0, width = 0;
    for (unsigned char byte : text) {
        if (byte == '\n') {
            width = 0;
        } else if ((byte & 0xC0) != 0x80) {
            widest = std::max(widest, ++width);
        }
    }
    return widest;
}

// Each text whose translator comment gives it "at most N columns" (its place on the
// screen) fits them, in Spanish and in every translation.
TEST(CatalogueWidths, TranslationsFitTheirPlaces) {
    int checked = 0;
    for (const CatalogueEntry& entry : englishCatalogue()) {
        if (entry.columns == 0) continue;
        SCOPED_TRACE(entry.msgid);
        EXPECT_LE(widestLine(entry.msgid), static_cast<std::size_t>(entry.columns));
        EXPECT_LE(widestLine(entry.msgstr), static_cast<std::size_t>(entry.columns)) << entry.msgstr;
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

}  // namespace
}  // namespace kova
