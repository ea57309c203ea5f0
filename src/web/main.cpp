#include <emscripten.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "language/language.h"
#include "web/browser_device.h"
#include "web/browser_hints.h"
#include "web/browser_record_file.h"

using namespace kova;

// Shows the text that the terminal build prints for --help, --version or a faulty argument;
// `error` for the last.
EM_JS(void, kova_web_show_message, (const char* text, int error), {
    Module.kovaPage.showMessage(UTF8ToString(text), error !== 0);
});

// The language asked for by ?idioma=CODE in the page's address (1 when there is one), and
// the browser's preferred languages, joined by commas.
EM_JS(int, kova_web_asked_language, (char* buffer, int size), {
    var asked = new URLSearchParams(location.search).get("idioma");
    if (asked === null) return 0;
    stringToUTF8(asked, buffer, size);
    return 1;
});
EM_JS(void, kova_web_preferred_languages, (char* buffer, int size), {
    var preferred = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    stringToUTF8(preferred.join(","), buffer, size);
});

namespace {

constexpr int kLanguageBytes = 256;

// Sets the language from the browser's preferred languages, and returns the command line
// with ?idioma= in it as --idioma (checked as the option is; one given as arg= wins).
std::vector<std::string> withPageLanguage(std::vector<std::string> args) {
    char buffer[kLanguageBytes] = {};
    kova_web_preferred_languages(buffer, kLanguageBytes);
    setLanguage(languageFromPreferences(buffer));
    if (!requestedLanguage(args) && kova_web_asked_language(buffer, kLanguageBytes))
        args.insert(args.begin(), {"--idioma", buffer});
    return args;
}

ProgramState* runningProgram = nullptr;
BrowserHints* pageHints = nullptr;
bool hintsOn = false;  // the page's hints control, kept when the program starts again

void useHints(bool on) {
    hintsOn = on;
    if (runningProgram) runningProgram->options.hints = on;
    if (on) pageHints->start();
}

// The text the terminal build prints instead of running, or none when the game runs.
std::string messageFor(const CommandLine& commandLine) {
    switch (commandLine.action) {
        case CommandAction::Run: return {};
        case CommandAction::ShowHelp: return usageText();
        case CommandAction::ShowVersion: return versionText();
        case CommandAction::UsageError: return usageErrorText(commandLine.error);
    }
    return {};
}

}  // namespace

// The page's hints control: from the next NUMEROS or COLORES game on, hints are on or off.
extern "C" EMSCRIPTEN_KEEPALIVE void kova_web_set_hints(int on) {
    if (pageHints) useHints(on != 0);
}

EM_JS(void, kova_web_connect_hints, (int on), {
    if (window.kovaHints) window.kovaHints.connect(function (hintsOn) { Module._kova_web_set_hints(hintsOn ? 1 : 0); }, on !== 0);
});

// The page passes the arg= parameters of its address as the command line, so that
// index.html?arg=--no-title starts at the menu and ?arg=--pistas with hints. --help, --version
// and a faulty argument show the terminal's text on the page instead of the game. After FIN
// the page waits for a key and the program starts again from the beginning, title and all,
// without reloading the page; the hints' tables and the hints control stay as they were.
//
// The language: --idioma (as arg=--idioma=en), else ?idioma=en, else the first of the
// browser's languages that the game speaks, else Spanish.
int main(int argc, char** argv) {
    const std::vector<std::string> args = withPageLanguage(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto language = requestedLanguage(args)) setLanguage(*language);
    const CommandLine commandLine = parseCommandLine(args);
    if (commandLine.action != CommandAction::Run) {
        kova_web_show_message(messageFor(commandLine).c_str(), commandLine.action == CommandAction::UsageError ? 1 : 0);
        return commandLine.action == CommandAction::UsageError ? kUsageErrorStatus : 0;
    }
    BrowserDevice device;
    BrowserHints hints;
    pageHints = &hints;
    useHints(commandLine.options.hints);
    kova_web_connect_hints(hintsOn ? 1 : 0);
    for (;;) {
        TextScreen screen(device);
        SeededRandom random;
        BrowserRecordFile records;
        ProgramState program{screen, random, records};
        program.options = commandLine.options;
        program.options.hints = hintsOn;
        program.hints = &hints;
        runningProgram = &program;
        const int status = runKova(program);
        runningProgram = nullptr;
        device.programEnded(status);
        device.waitForRestart();
    }
}
