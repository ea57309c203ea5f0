#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "web/browser_device.h"
#include "web/browser_record_file.h"

using namespace kova;

// The page passes the arg= parameters of its address as the command line, so that
// index.html?arg=--no-title starts at the menu; anything but options to run with (--help,
// a faulty argument) leaves the defaults, as a page has nowhere to print to.
int main(int argc, char** argv) {
    const CommandLine commandLine = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    BrowserDevice device;
    TextScreen screen(device);
    SeededRandom random;
    BrowserRecordFile records;
    ProgramState program{screen, random, records};
    if (commandLine.action == CommandAction::Run) program.options = commandLine.options;
    const int status = runKova(program);
    device.programEnded(status);
    return status;
}
