#include "language/catalogue.h"
#include "web/loaded_catalogue.h"

#include <string>
#include <utility>
#include <vector>

namespace kova {

namespace {

struct LoadedCatalogue {
    std::string text;  // as the page gave it: each msgid and its translation, sorted, each ended by a NUL
    std::vector<CatalogueEntry> entries;
};

LoadedCatalogue& loaded() {
    static LoadedCatalogue catalogue;
    return catalogue;
}

}  // namespace

// The browser's program carries no English table of its own: the page loads it for an English
// page only (setEnglishCatalogue), so until then, and in Spanish, it is empty.
std::span<const CatalogueEntry> englishCatalogue() { return loaded().entries; }

void setEnglishCatalogue(std::string table) {
    LoadedCatalogue& catalogue = loaded();
    catalogue.text = std::move(table);
    catalogue.entries.clear();
    const std::string_view text = catalogue.text;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t msgidEnd = text.find('\0', start);
        if (msgidEnd == std::string_view::npos) break;
        const std::size_t msgstrEnd = text.find('\0', msgidEnd + 1);
        if (msgstrEnd == std::string_view::npos) break;  // a cut file: its last entry is left out
        catalogue.entries.push_back({text.substr(start, msgidEnd - start),
                                     text.substr(msgidEnd + 1, msgstrEnd - msgidEnd - 1), 0});
        start = msgstrEnd + 1;
    }
}

}  // namespace kova
