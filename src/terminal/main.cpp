#include <clocale>
#include <cstdio>
#include <string>

#include "app/main_loop.h"
#include "terminal/terminal_device.h"

using namespace kova;

int main() {
    std::setlocale(LC_ALL, "");
    std::string error;
    auto device = TerminalDevice::open(error);
    if (!device) {
        std::fprintf(stderr, "kova: %s\n", error.c_str());
        return 1;
    }
    TextScreen screen(*device);
    SeededRandom random;
    AppendingRecordFile records;
    ProgramState program{screen, random, records};
    const int status = runKova(program);
    device->close();
    return status;
}
