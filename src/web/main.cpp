#include <emscripten.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "web/browser_device.h"
#include "web/browser_record_file.h"

using namespace kova;

// Shows the text that the terminal build prints for --help, --version or a faulty argument;
// `error` for the last.
EM_JS(void, kova_web_show_message, (const char* text, int error), {
    Module.kovaPage.showMessage(UTF8ToString(text), error !== 0);
});

namespace {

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

// The page passes the arg= parameters of its address as the command line, so that
// index.html?arg=--no-title starts at the menu. --help, --version and a faulty argument show
// the terminal's text on the page instead of the game. After FIN the page waits for a key and
// the program starts again from the beginning, title and all, without reloading the page.
int main(int argc, char** argv) {
    const CommandLine commandLine = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (commandLine.action != CommandAction::Run) {
        kova_web_show_message(messageFor(commandLine).c_str(), commandLine.action == CommandAction::UsageError ? 1 : 0);
        return commandLine.action == CommandAction::UsageError ? kUsageErrorStatus : 0;
    }
    BrowserDevice device;
    for (;;) {
        TextScreen screen(device);
        SeededRandom random;
        BrowserRecordFile records;
        ProgramState program{screen, random, records};
        program.options = commandLine.options;
        device.programEnded(runKova(program));
        device.waitForRestart();
    }
}
