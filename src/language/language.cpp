/*
 * Settles the language of the texts from a code, a locale name, the environment or a list of tags,
 * and holds the choice for the whole program. Locale names and list entries are cut to their
 * language part and end in languageOfCode, the one place where codes are recognised. The choosing
 * functions only return a language; it takes effect once setLanguage stores it.
 */
#include "language/language.h"

#include <atomic>
#include <string>

namespace kova {

namespace {

// Relaxed order is enough for this atomic, because no other data is handed over with the value.
std::atomic<Language> chosen{Language::Spanish};

// The language part of a locale name or a language tag: what comes before its territory,
// codeset or modifier.
std::string_view languagePart(std::string_view name) { return name.substr(0, name.find_first_of("_-.@")); }

// The first entry of a list that the program speaks.
std::optional<Language> firstSpoken(std::string_view list, char separator) {
    while (!list.empty()) {
        const std::size_t end = list.find(separator);
        std::string_view entry = list.substr(0, end);
        while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
        // An entry the program does not speak, or an empty one, is passed over: "fr:en_GB:es"
        // gives English.
        if (const auto language = languageOfLocale(entry)) return language;
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Language> languageOfCode(std::string_view code) {
    if (code == "es") return Language::Spanish;
    if (code == "en") return Language::English;
    return std::nullopt;
}

std::optional<Language> languageOfLocale(std::string_view name) {
    const std::string_view part = languagePart(name);
    if (part.size() != 2) return std::nullopt;
    // Setting bit 0x20 lowers an ASCII capital, so "EN" is read as "en". The closing zero is
    // needed because the array becomes a string_view by its terminator.
    const char lower[] = {static_cast<char>(part[0] | 0x20), static_cast<char>(part[1] | 0x20), '\0'};
    return languageOfCode(lower);
}

Language languageFromEnvironment(const EnvironmentLookup& lookup) {
    // The views point into the text that `lookup` returns, and `locale` is still read after
    // LANGUAGE has been looked up, so a later lookup must not overwrite an earlier result.
    auto value = [&lookup](const char* name) -> std::string_view {
        const char* text = lookup(name);
        return text ? text : "";
    };
    std::string_view locale = value("LC_ALL");
    if (locale.empty()) locale = value("LC_MESSAGES");
    if (locale.empty()) locale = value("LANG");
    // This test comes before LANGUAGE is read, so LANG=C with LANGUAGE=en stays Spanish.
    if (locale.empty() || locale == "C" || locale == "POSIX") return Language::Spanish;
    const std::string_view wishes = value("LANGUAGE");
    if (!wishes.empty()) return firstSpoken(wishes, ':').value_or(Language::Spanish);
    return languageOfLocale(locale).value_or(Language::Spanish);
}

Language languageFromPreferences(std::string_view commaSeparatedTags) {
    return firstSpoken(commaSeparatedTags, ',').value_or(Language::Spanish);
}

Language currentLanguage() { return chosen.load(std::memory_order_relaxed); }

void setLanguage(Language language) { chosen.store(language, std::memory_order_relaxed); }

}  // namespace kova
