/*
 * Matches arguments against an option's names, finds the language asked for, and lays out the
 * entries of a help. languageAskedFor() uses the name that givenIn() returns both to recognise the
 * option and, by its length, to find the value behind it. The help is measured in characters, not
 * bytes, so that accented text lines up.
 */
#include "language/command_options.h"

#include <algorithm>

namespace kova {

namespace {

constexpr std::size_t kLineWidth = 79;

// Columns on the terminal: one for each character of the UTF-8 text.
std::size_t columns(std::string_view text) {
    std::size_t count = 0;
    // Continuation bytes (10xxxxxx) are not counted, so "é", two bytes, is one column.
    for (const char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

// A run of spaces and line ends counts as one break. The words are views into `text`, which must
// outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = text.find_first_not_of(" \n", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        found.push_back(text.substr(start, end - start));
        at = end;
    }
    return found;
}

}  // namespace

std::string_view OptionName::shown() const { return currentLanguage() == Language::English ? english : spanish; }

std::string OptionName::inHelp() const {
    std::string name;
    if (!letter.empty()) name.append(letter).append(", ");
    return name.append(shown());
}

std::string_view OptionName::givenIn(std::string_view arg) const {
    // The name must end the argument or be followed by "=", so that "--helpful" is not taken for
    // "--help".
    for (const std::string_view name : {spanish, english, letter})
        if (!name.empty() && arg.starts_with(name) && (arg.size() == name.size() || arg[name.size()] == '=')) return name;
    return {};
}

std::optional<Language> languageAskedFor(const std::vector<std::string>& args, const OptionName& option) {
    std::optional<Language> language;
    for (std::size_t next = 0; next < args.size();) {
        const std::string& arg = args[next++];
        if (arg == "--") break;
        const std::string_view name = option.givenIn(arg);
        if (name.empty()) continue;
        std::optional<std::string> code;
        // The + 1 steps over the "=", which givenIn() has made sure of; a value in the next
        // argument is consumed, whatever it looks like.
        if (arg.size() > name.size()) code = arg.substr(name.size() + 1);
        else if (next < args.size()) code = args[next++];
        // An unknown code leaves an earlier sound one standing.
        if (code)
            if (const auto sound = languageOfCode(*code)) language = sound;
    }
    return language;
}

std::string optionHelp(std::string_view option, std::string_view text, std::size_t textColumn) {
    std::string help = "  ";
    help += option;
    std::size_t column = columns(help);
    const std::string indent(textColumn, ' ');
    const auto newLine = [&] {
        help += '\n';
        help += indent;
        column = textColumn;
    };
    // At least two blanks part the option from its text: with textColumn 30, an option ending by
    // column 28 shares the line. The test also keeps the unsigned subtraction below from wrapping
    // round.
    if (column + 2 > textColumn) newLine();
    else {
        help += std::string(textColumn - column, ' ');
        column = textColumn;
    }
    bool first = true;
    for (const std::string_view word : words(text)) {
        const std::size_t width = columns(word);
        // From column 70 a word of 8 still fits (70 + 1 + 8 = 79), while one of 9 moves down. The
        // first word is exempt, so that an overlong one leaves no empty line before it.
        if (!first && column + 1 + width > kLineWidth) newLine();
        else if (!first) {
            help += ' ';
            ++column;
        }
        help += word;
        column += width;
        first = false;
    }
    return help + "\n";
}

}  // namespace kova
