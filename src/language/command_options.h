#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/language.h"

namespace kova {

// The names of a command-line option: a Spanish and an English one, both always taken
// whatever the language, and a one-letter name for the few that have it. A help or a
// message names the option in the language in use.
struct OptionName {
    std::string_view spanish;
    std::string_view english;
    std::string_view letter = {};  // "-h", or empty

    // The name in the language in use.
    std::string_view shown() const;
    // The name as a help shows it: "-h, --help", "--pistas".
    std::string inHelp() const;
    bool named(std::string_view word) const { return word == spanish || word == english || (!letter.empty() && word == letter); }
    // The name `arg` begins with, alone or as "name=value"; empty when it is none of them.
    std::string_view givenIn(std::string_view arg) const;
};

// One option of a program's command line: its names, what it takes (for the help; empty:
// nothing), its help, the error when what it takes is missing, and what it does.
template <typename Action>
struct CommandOption {
    OptionName name;
    std::string_view value;
    std::string_view help;
    std::string_view missing;
    Action act;
};

// The language that `option` asks for among `args` (the last sound one, as "NAME CODE" or
// "NAME=CODE"), read before the rest of a command line so that every message is in it.
std::optional<Language> languageAskedFor(const std::vector<std::string>& args, const OptionName& option);

// One option in a help: `option` (its name and what it takes) from column 3, then `text`
// from column `textColumn` + 1, in words, on lines of at most 79 columns; when the option
// is too wide for its place, the text starts on the next line. Ends in a line end.
std::string optionHelp(std::string_view option, std::string_view text, std::size_t textColumn);

}  // namespace kova
