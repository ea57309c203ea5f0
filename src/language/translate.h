#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace kova {

// Translation of the program's texts. Each text is written in the code in Spanish, as it is
// shown, inside tr() (or screenText() for the text screen, console/screen_text.h); xgettext
// collects them into po/kova.pot, and each po/LANG.po translates them. The catalogues are
// built into the program (language/catalogue.h), so a language works without any locale
// installed.

// The text in the current language: `msgid` itself in Spanish, or when the catalogue has no
// translation for it. The result lives as long as the program.
const char* tr(const char* msgid);
// The same for a text that is not a literal: a view of `msgid` itself, or of its translation.
std::string_view tr(std::string_view msgid);

// Marks a text for translation where it stands in a table; tr() translates it where it is shown.
#define N_(text) text

// `pattern` with each "%s" replaced by the next of `values` (or "%N$s" by the Nth), and
// "%%" by "%". Patterns are marked c-format, so that msgfmt checks that a translation keeps
// every place.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// `text` between the quotation marks of the language in use: «text» in Spanish, "text" in
// English. For a word the user typed or a name in a message.
std::string quotedText(std::string_view text);

}  // namespace kova
