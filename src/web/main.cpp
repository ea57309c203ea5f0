#include <emscripten.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "web/browser_device.h"
#include "web/browser_hints.h"
#include "web/browser_record_file.h"

using namespace kova;

namespace {

ProgramState* runningProgram = nullptr;
BrowserHints* pageHints = nullptr;

void useHints(bool on) {
    runningProgram->options.hints = on;
    if (on) pageHints->start();
}

}  // namespace

// The page's hints control: from the next NUMEROS or COLORES game on, hints are on or off.
extern "C" EMSCRIPTEN_KEEPALIVE void kova_web_set_hints(int on) {
    if (runningProgram) useHints(on != 0);
}

EM_JS(void, kova_web_connect_hints, (int on), {
    if (window.kovaHints) window.kovaHints.connect(function (hintsOn) { Module._kova_web_set_hints(hintsOn ? 1 : 0); }, on !== 0);
});
EM_JS(void, kova_web_disconnect_hints, (), {
    if (window.kovaHints) window.kovaHints.connect(null, false);
});

// The page passes the arg= parameters of its address as the command line, so that
// index.html?arg=--no-title starts at the menu and ?arg=--pistas with hints; anything but
// options to run with (--help, a faulty argument) leaves the defaults, as a page has
// nowhere to print to.
int main(int argc, char** argv) {
    const CommandLine commandLine = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    BrowserDevice device;
    TextScreen screen(device);
    SeededRandom random;
    BrowserRecordFile records;
    BrowserHints hints;
    ProgramState program{screen, random, records};
    if (commandLine.action == CommandAction::Run) program.options = commandLine.options;
    program.hints = &hints;
    runningProgram = &program;
    pageHints = &hints;
    useHints(program.options.hints);
    kova_web_connect_hints(program.options.hints ? 1 : 0);
    const int status = runKova(program);
    kova_web_disconnect_hints();
    runningProgram = nullptr;
    pageHints = nullptr;
    device.programEnded(status);
    return status;
}
