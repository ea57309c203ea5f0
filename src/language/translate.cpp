#include "language/translate.h"

#include <string>

#include "language/language.h"

namespace kova {

// The text of po/en.po, built into the program (generated from the file at build time);
// empty in the browser's, which is given it (setEnglishCatalogue).
extern const std::string_view kEnglishCatalogueText;

namespace {

std::string_view& englishCatalogueText() {
    static std::string_view text = kEnglishCatalogueText;
    return text;
}

const Catalogue& catalogueOf(Language language) {
    static const Catalogue none;
    static const Catalogue english = parseCatalogue(englishCatalogueText());
    return language == Language::English ? english : none;
}

// The translation of `key` in the current language, or null when it has none.
const std::string* lookUp(std::string_view key) {
    const Catalogue& catalogue = catalogueOf(currentLanguage());
    const auto found = catalogue.find(key);
    return found == catalogue.end() ? nullptr : &found->second;
}

// The value of one quoted PO string, its escapes undone; `line` starts at its opening quote.
std::string unquote(std::string_view line) {
    std::string text;
    const std::size_t close = line.find_last_of('"');
    if (line.empty() || line.front() != '"' || close == 0 || close == std::string_view::npos) return text;
    for (std::size_t i = 1; i < close; ++i) {
        if (line[i] != '\\' || i + 1 == close) {
            text += line[i];
            continue;
        }
        switch (const char escaped = line[++i]) {
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case 'r': text += '\r'; break;
            case 'a': text += '\a'; break;
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'v': text += '\v'; break;
            default: text += escaped; break;  // \" \\ and the like stand for themselves
        }
    }
    return text;
}

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// One entry as it is read: which of its strings the next continuation line adds to.
struct Entry {
    std::string context, msgid, msgstr;
    bool hasContext = false, fuzzy = false, plural = false;
    bool started = false;  // its msgid has been read
    std::string* open = nullptr;
};

void keep(Catalogue& catalogue, const Entry& entry) {
    if (entry.msgid.empty() || entry.msgstr.empty() || entry.fuzzy || entry.plural) return;
    catalogue[entry.hasContext ? entry.context + '\x04' + entry.msgid : entry.msgid] = entry.msgstr;
}

}  // namespace

void setEnglishCatalogue(std::string_view poText) { englishCatalogueText() = poText; }

const char* tr(const char* msgid) {
    if (currentLanguage() == Language::Spanish) return msgid;
    const std::string* translation = lookUp(msgid);
    return translation ? translation->c_str() : msgid;
}

std::string_view tr(std::string_view msgid) {
    if (currentLanguage() == Language::Spanish) return msgid;
    const std::string* translation = lookUp(msgid);
    return translation ? std::string_view(*translation) : msgid;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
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
        if (pattern[end] >= '1' && pattern[end] <= '9') {
            std::size_t number = 0;
            while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9') number = number * 10 + (pattern[end++] - '0');
            if (end + 1 < pattern.size() && pattern[end] == '$' && pattern[end + 1] == 's') {
                place = number - 1;
                ++end;
            } else {
                text += pattern[i];
                continue;
            }
        } else if (pattern[end] != 's') {
            text += pattern[i];
            continue;
        } else {
            ++next;
        }
        if (place < values.size()) text += *(values.begin() + place);
        i = end;
    }
    return text;
}

Catalogue parseCatalogue(std::string_view poText) {
    Catalogue catalogue;
    Entry entry;
    bool obsolete = false;
    auto finish = [&] {
        if (!obsolete) keep(catalogue, entry);
        entry = Entry();
        obsolete = false;
    };
    while (!poText.empty()) {
        const std::size_t end = poText.find('\n');
        const std::string_view line = trimmed(poText.substr(0, end));
        poText.remove_prefix(end == std::string_view::npos ? poText.size() : end + 1);

        if (line.empty()) {
            finish();
        } else if (line.starts_with("#~")) {
            obsolete = true;
        } else if (line.starts_with("#,")) {
            if (entry.started) finish();
            if (line.find("fuzzy") != std::string_view::npos) entry.fuzzy = true;
        } else if (line.front() == '#') {
            if (entry.started) finish();
        } else if (line.front() == '"') {
            if (entry.open) *entry.open += unquote(line);
        } else {
            const std::size_t space = line.find_first_of(" \t");
            const std::string_view keyword = line.substr(0, space);
            const std::string_view value = space == std::string_view::npos ? "" : trimmed(line.substr(space));
            if (keyword == "msgctxt") {
                if (entry.started) finish();
                entry.hasContext = true;
                entry.context = unquote(value);
                entry.open = &entry.context;
            } else if (keyword == "msgid") {
                if (entry.started) finish();
                entry.started = true;
                entry.msgid = unquote(value);
                entry.open = &entry.msgid;
            } else if (keyword == "msgstr") {
                entry.msgstr = unquote(value);
                entry.open = &entry.msgstr;
            } else {
                // msgid_plural and msgstr[N]: plural forms, which the program does not use.
                entry.plural = true;
                entry.open = nullptr;
            }
        }
    }
    finish();
    return catalogue;
}

std::string quotedText(std::string_view text) {
    // TRANSLATORS: the quotation marks around a word the user typed or a name in a message.
    return fill(tr("«%s»"), {text});
}

}  // namespace kova
