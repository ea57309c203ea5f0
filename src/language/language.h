#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace kova {

// The languages the program speaks. Spanish is its own: the texts in the code are Spanish,
// and every other language is a catalogue of their translations.
enum class Language { Spanish, English };

// The language of a language code as given to --idioma ("es", "en"), or nothing.
std::optional<Language> languageOfCode(std::string_view code);

// The language of a locale name or a LANGUAGE entry ("en_GB.UTF-8", "es", "en@quot"), by its
// language part; nothing when the program does not speak it.
std::optional<Language> languageOfLocale(std::string_view name);

// The value of an environment variable, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The language the environment asks for, by gettext's rules: the locale of messages is the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty; under C or POSIX (or
// none) the texts stay Spanish. Otherwise LANGUAGE, when set, is a colon-separated list of
// wishes of which the first the program speaks wins (none: Spanish), and without it the
// locale's own language. Read from the variables themselves, so that a locale that is not
// installed still chooses its language.
Language languageFromEnvironment(const EnvironmentLookup& lookup);

// The language of the browser: the first of its preferred languages (BCP 47 tags such as
// "en-US") that the program speaks; Spanish when there is none.
Language languageFromPreferences(std::string_view commaSeparatedTags);

// The language every text is shown in, set once at start-up (Spanish until then).
Language currentLanguage();
void setLanguage(Language language);

}  // namespace kova
