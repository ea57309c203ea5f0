#include "app/main_loop.h"
#include "web/browser_device.h"
#include "web/browser_record_file.h"

using namespace kova;

int main() {
    BrowserDevice device;
    TextScreen screen(device);
    SeededRandom random;
    BrowserRecordFile records;
    ProgramState program{screen, random, records};
    const int status = runKova(program);
    device.programEnded(status);
    return status;
}
