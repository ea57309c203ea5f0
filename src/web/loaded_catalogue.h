#pragma once

#include <string>

namespace kova {

// Gives the browser's program its English catalogue, the file that the build writes for the
// page (kova-en.catalogue, by src/language/tools/catalogue.py's `table`): each msgid and its
// translation, sorted by msgid, each ended by a NUL byte. Given before the first text is
// translated in English; kept while the program runs.
void setEnglishCatalogue(std::string table);

}  // namespace kova
