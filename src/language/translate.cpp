/*
 * Finds the text to show in the current language and puts values into it. Spanish needs no search,
 * as the msgid is the text itself; under English both forms of tr() search the sorted catalogue
 * and fall back to the msgid. fill() then takes the translated pattern, whose numbered places let
 * a translation reorder the values.
 */
#include "language/translate.h"

#include <algorithm>
#include <string>

#include "language/catalogue.h"
#include "language/language.h"

namespace kova {

namespace {

// The translation of `key` in the current language, or null when it has none.
const CatalogueEntry* lookUp(std::string_view key) {
    return currentLanguage() == Language::English ? findTranslation(englishCatalogue(), key) : nullptr;
}

}  // namespace

const CatalogueEntry* findTranslation(std::span<const CatalogueEntry> catalogue, std::string_view msgid) {
    // The binary search needs the catalogue in the order string_view compares by, bytes as
    // unsigned values. It stops at the first entry not below the key, which may be another text or
    // the end, hence the check after it.
    const auto found = std::lower_bound(catalogue.begin(), catalogue.end(), msgid,
                                        [](const CatalogueEntry& entry, std::string_view key) { return entry.msgid < key; });
    return found != catalogue.end() && found->msgid == msgid ? &*found : nullptr;
}

const char* tr(const char* msgid) {
    if (currentLanguage() == Language::Spanish) return msgid;
    const CatalogueEntry* translation = lookUp(msgid);
    // Only the pointer is handed on, so the NUL behind each msgstr is what ends the text for the
    // caller.
    return translation ? translation->msgstr.data() : msgid;
}

std::string_view tr(std::string_view msgid) {
    if (currentLanguage() == Language::Spanish) return msgid;
    const CatalogueEntry* translation = lookUp(msgid);
    return translation ? translation->msgstr : msgid;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A "%" that ends the pattern is copied as it is.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            text += pattern[i];
            continue;
        }
        std::size_t place = next;
        std::size_t end = i + 1;
        if (pattern[end] == '%') {
            text += '%';
            i = end;
            continue;
        }
        // A numbered place does not advance `next`: "%2$s, %1$s" with {"a", "b"} gives "b, a".
        if (pattern[end] >= '1' && pattern[end] <= '9') {
            std::size_t number = 0;
            while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9') number = number * 10 + (pattern[end++] - '0');
            if (end + 1 < pattern.size() && pattern[end] == '$' && pattern[end + 1] == 's') {
                place = number - 1;
                ++end;
            } else {
                // No place after all: only the "%" is copied here, and the loop goes on with the
                // digits as ordinary text.
                text += pattern[i];
                continue;
            }
        } else if (pattern[end] != 's') {
            text += pattern[i];
            continue;
        } else {
            ++next;
        }
        // A place without a value becomes nothing. Values are not scanned again, so a "%" inside
        // one stays as it is.
        if (place < values.size()) text += *(values.begin() + place);
        i = end;
    }
    return text;
}

std::string quotedText(std::string_view text) {
    // TRANSLATORS: the quotation marks around a word the user typed or a name in a message.
    return fill(tr("«%s»"), {text});
}

}  // namespace kova
