#include <clocale>
#include <csignal>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "hints/solver_hints.h"
#include "language/charset.h"
#include "language/language.h"
#include "terminal/score_file.h"
#include "language/translate.h"
#include "terminal/kept_game_file.h"
#include "terminal/terminal_device.h"

using namespace kova;

namespace {

// Writes a whole text and reports whether it got out (a closed or full stdout is a failure).
// The text goes out in the locale's character set (plain ASCII under LANG=C).
bool writeAll(std::FILE* stream, const std::string& utf8Text) {
    const std::string text = textForLocale(utf8Text);
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    // A write past the file size limit (ulimit -f) fails with EFBIG, which the record file
    // reports and undoes, instead of killing the game with the terminal left raw.
    std::signal(SIGXFSZ, SIG_IGN);
    // The language first, so that every message is in it; then the command line is settled
    // before the terminal is touched.
    const std::vector<std::string> args(argv + 1, argv + argc);
    setLanguage(requestedLanguage(args).value_or(languageFromEnvironment([](const char* name) { return std::getenv(name); })));
    const kova::CommandLine commandLine = kova::parseCommandLine(args);
    switch (commandLine.action) {
        case kova::CommandAction::ShowHelp: return writeAll(stdout, kova::usageText()) ? 0 : 1;
        case kova::CommandAction::ShowVersion: return writeAll(stdout, kova::versionText()) ? 0 : 1;
        case kova::CommandAction::UsageError:
            writeAll(stderr, kova::usageErrorText(commandLine.error));
            return kova::kUsageErrorStatus;
        case kova::CommandAction::Run: break;
    }

    // A game in progress when a signal ends the program is kept for the next start.
    KeptGameFile keptGameFile = userKeptGameFile();
    GameKeeper keeper(keptGameFile);

    std::string error;
    auto device = TerminalDevice::open(error, commandLine.options.mouse);
    if (!device) {
        std::fprintf(stderr, "kova: %s\n", textForLocale(error).c_str());
        return 1;
    }
    device->setSteadyBlink(commandLine.options.steady);
    device->setCursorOnFocus(commandLine.options.reader);
    TextScreen screen(*device);
    SeededRandom random;
    AppendingRecordFile records;
    ProgramState program{screen, random, records};
    program.options = commandLine.options;
    program.keeper = &keeper;
    device->whenEndedBySignal([&keeper, &keptGameFile]() -> std::string {
        if (keeper.keepNow()) return {};
        return "kova: " + textForLocale(fill(tr("no se pudo guardar la partida en curso en %s"),
                                             {keptGameFile.shownPath()}));
    });
    std::unique_ptr<SolverHints> hints;
    if (program.options.hints || program.options.score || program.options.distance > 0) {
        hints = std::make_unique<SolverHints>(cachedHintTables());
        program.hints = hints.get();
        program.distanceDeals = hints.get();
    }
    ScoreFile scoreFile = userScoreFile();
    BestResultsKeeper bestResults(scoreFile);
    if (program.options.score) program.bestResults = &bestResults;
    const int status = runKova(program);
    device->close();
    return status;
}
