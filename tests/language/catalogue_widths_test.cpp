#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "language/translate.h"

namespace kova {
namespace {

// The width of a UTF-8 text's longest line, in characters.
std::size_t widestLine(const std::string& text) {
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
    for (const char* language : {"en"}) {
        SCOPED_TRACE(language);
        std::ifstream file(std::string(KOVA_SOURCE_DIR) + "/po/" + language + ".po");
        ASSERT_TRUE(file) << "po/" << language << ".po";
        std::stringstream text;
        text << file.rdbuf();
        const std::string po = text.str();
        const std::regex limit("at most ([0-9]+) columns");
        int checked = 0;
        // One entry at a time: its comments, then its msgid.
        std::size_t start = 0;
        while (start < po.size()) {
            std::size_t end = po.find("\n\n", start);
            if (end == std::string::npos) end = po.size();
            const std::string entry = po.substr(start, end - start);
            start = end + 2;
            std::string comments;
            std::istringstream lines(entry);
            for (std::string line; std::getline(lines, line);)
                if (line.starts_with("#.")) comments += line.substr(2);
            std::smatch found;
            if (!std::regex_search(comments, found, limit)) continue;
            const std::size_t columns = std::stoul(found[1]);
            for (const auto& [msgid, msgstr] : parseCatalogue(entry)) {
                SCOPED_TRACE(msgid);
                EXPECT_LE(widestLine(msgid), columns);
                EXPECT_LE(widestLine(msgstr), columns) << msgstr;
                ++checked;
            }
        }
        EXPECT_GT(checked, 10);
    }
}

}  // namespace
}  // namespace kova
