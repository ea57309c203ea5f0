#pragma once

#include <span>
#include <string_view>

namespace kova {

// One translated text of a catalogue built into the programs. The build writes the tables
// from po/LANG.po (src/language/tools/catalogue.py), sorted by msgid byte by byte, so that a
// language works without its locale or gettext installed.
struct CatalogueEntry {
    std::string_view msgid;   // with a context: the context, byte 4, then the msgid (as gettext keys it)
    std::string_view msgstr;  // ends in a NUL, as a literal does
    int columns;              // its room on the screen ("at most N columns", its translator says); 0 when none
};

// The English catalogue (po/en.po): every text of the programs that it translates.
std::span<const CatalogueEntry> englishCatalogue();

// The entry of `msgid` in a catalogue, or null when it has no translation.
const CatalogueEntry* findTranslation(std::span<const CatalogueEntry> catalogue, std::string_view msgid);

}  // namespace kova
