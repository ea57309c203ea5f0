#pragma once

#include <optional>
#include <string>
#include <vector>

#include "language/language.h"

#include "app/options.h"

namespace kova {

// What to do before (or instead of) opening the terminal.
enum class CommandAction { Run, ShowHelp, ShowVersion, ShowStatistics, UsageError };

// How --estadisticas writes the statistics: as a table, the history itself as CSV, or JSON.
enum class StatisticsFormat { Table, Csv, Json };

struct CommandLine {
    CommandAction action = CommandAction::Run;
    StatisticsFormat statistics = StatisticsFormat::Table;  // for ShowStatistics
    Options options;
    std::optional<Language> language;  // --idioma, when given
    std::string error;  // for UsageError: what was wrong, naming the argument
};

// Reads the arguments after the program name: a faulty argument anywhere is a usage error;
// otherwise the first of --help, --version and --estadisticas decides, or the options add up
// and the game runs.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The language that --idioma asks for (the last one that is sound), read before the rest of
// the command line so that every message of the program is in it.
std::optional<Language> requestedLanguage(const std::vector<std::string>& args);

// The texts for standard output (--help, --version) and standard error (a usage error),
// each ending in a line end.
std::string usageText();
std::string versionText();
std::string usageErrorText(const std::string& error);

// The exit status of a usage error.
inline constexpr int kUsageErrorStatus = 2;

}  // namespace kova
