#include <clocale>
#include <csignal>
#include <functional>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "app/statistics_command.h"
#include "hints/solver_hints.h"
#include "language/language.h"
#include "stores/history_file.h"
#include "stores/score_file.h"
#include "language/translate.h"
#include "platform/environment.h"
#include "platform/locale_charset.h"
#include "stores/kept_game_file.h"
#include "terminal/terminal_device.h"
#ifdef KOVA_WINDOW
#include "window/window_device.h"
#endif

using namespace kova;

namespace {

// Writes a whole text and reports whether it got out (a closed or full stdout is a failure).
// The text goes out in the locale's character set (plain ASCII under LANG=C).
bool writeAll(std::FILE* stream, const std::string& utf8Text) {
    const std::string text = platform::textForLocale(utf8Text);
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

// What the device runs when the program is ended by a signal (or the window closed): it
// keeps the game on screen, and says what went wrong when it could not.
using EndingHandler = std::function<std::string()>;

// Plays the game on `device`, the terminal or the window, as the options ask; returns the
// exit status. `whenEnded` gives the device its ending handler, which keeps the game in
// `keptGameFile`; it is taken back before the program's state goes.
int play(Device& device, const Options& options, GameKeeper& keeper, const KeptGameFile& keptGameFile,
         HistoryKeeper& history, const std::function<void(EndingHandler)>& whenEnded) {
    TextScreen screen(device);
    SeededRandom random;
    AppendingRecordFile records;
    ProgramState program{screen, random, records};
    program.options = options;
    program.keeper = &keeper;
    program.history = &history;
    whenEnded([&keeper, &keptGameFile, &program]() -> std::string {
        // A solved game whose line waits for its optimum goes to the history as it stands.
        if (program.history) program.history->flush();
        if (keeper.keepNow(program.shown, program.game, program.score, program.screen.now())) return {};
        return "kova: " + platform::textForLocale(fill(tr("no se pudo guardar la partida en curso en %s"),
                                             {keptGameFile.shownPath()}));
    });
    struct HandlerBack {
        const std::function<void(EndingHandler)>& whenEnded;
        ~HandlerBack() { whenEnded(nullptr); }
    } handlerBack{whenEnded};
    std::unique_ptr<SolverHints> hints;
    if (program.options.hints || program.options.score || program.options.distance > 0 || program.options.review) {
        hints = std::make_unique<SolverHints>(cachedHintTables());
        program.hints = hints.get();
        program.distanceDeals = hints.get();
    }
    return runKova(program);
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
    setLanguage(requestedLanguage(args).value_or(languageFromEnvironment(platform::environmentValue)));
    const kova::CommandLine commandLine = kova::parseCommandLine(args);
    switch (commandLine.action) {
        case kova::CommandAction::ShowHelp: return writeAll(stdout, kova::usageText()) ? 0 : 1;
        case kova::CommandAction::ShowVersion: return writeAll(stdout, kova::versionText()) ? 0 : 1;
        case kova::CommandAction::ShowStatistics: {
            HistoryFile historyFile = userHistoryFile();
            ScoreFile scoreFile = userScoreFile();
            HistoryKeeper history(historyFile, &scoreFile);
            const StatisticsOutput output = statisticsOutput(history, commandLine.statistics);
            if (!output.messages.empty()) writeAll(stderr, output.messages);
            return !output.failed && writeAll(stdout, output.text) ? 0 : 1;
        }
        case kova::CommandAction::UsageError:
            writeAll(stderr, kova::usageErrorText(commandLine.error));
            return kova::kUsageErrorStatus;
        case kova::CommandAction::Run: break;
    }

    // A game in progress when a signal ends the program (or the window is closed) is kept
    // for the next start.
    KeptGameFile keptGameFile = userKeptGameFile();
    GameKeeper keeper(keptGameFile);
    // With the score, every game that ends goes to the history.
    HistoryFile historyFile = userHistoryFile();
    ScoreFile scoreFile = userScoreFile();
    HistoryKeeper history(historyFile, &scoreFile);

    std::string error;
    if (commandLine.options.window) {
#ifdef KOVA_WINDOW
        auto window = WindowDevice::open(error, {commandLine.options.mouse, commandLine.options.steady, {}});
        if (!window) {
            std::fprintf(stderr, "kova: %s\n", platform::textForLocale(error).c_str());
            return 1;
        }
        const int status = play(*window, commandLine.options, keeper, keptGameFile, history,
                                [&window](EndingHandler handler) { window->whenEnded(std::move(handler)); });
        window->close();
        return status;
#else
        std::fprintf(stderr, "kova: %s\n", platform::textForLocale(tr("esta versión de kova no tiene ventana (se compiló sin SDL2)")).c_str());
        return 1;
#endif
    }
    auto device = TerminalDevice::open(error, commandLine.options.mouse);
    if (!device) {
        std::fprintf(stderr, "kova: %s\n", platform::textForLocale(error).c_str());
        return 1;
    }
    device->setSteadyBlink(commandLine.options.steady);
    device->setCursorOnFocus(commandLine.options.reader);
    const int status = play(*device, commandLine.options, keeper, keptGameFile, history,
                            [&device](EndingHandler handler) { device->whenEndedBySignal(std::move(handler)); });
    device->close();
    return status;
}
