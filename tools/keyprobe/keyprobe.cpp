// Shows every key text the terminal device delivers, newest on top, as the byte values
// ("0 72" for Up); the line "keys: N" counts them. Ctrl+C ends it (status 130).
#include <clocale>
#include <cstdio>
#include <string>

#include "terminal/terminal_device.h"
#include "console/text.h"
#include "console/text_screen.h"

using namespace kova;

namespace {

std::string keyBytes(PcKey key) {
    std::string text;
    for (unsigned char c : key.text()) {
        if (!text.empty()) text += ' ';
        text += std::to_string(c);
    }
    return text;
}

}  // namespace

int main() {
    std::setlocale(LC_ALL, "");
    std::string error;
    auto device = TerminalDevice::open(error);
    if (!device) {
        std::fprintf(stderr, "kova-keyprobe: %s\n", error.c_str());
        return 1;
    }
    TextScreen screen(*device);
    screen.selectTextMode();
    screen.setWidth(80);
    screen.setColours(7, 0, 0);
    screen.clearScreen();
    screen.moveCursor(1, 1);
    screen.printText("keys: 0");
    int count = 0;
    for (;;) {
        const PcKey key = screen.waitForKey();
        ++count;
        // Newest key on row 3, older ones below it.
        for (int row = 24; row > 3; --row) {
            const std::string older = screen.text(row - 1, 1, 20);
            screen.moveCursor(row, 1);
            screen.printText(older);
        }
        screen.moveCursor(3, 1);
        screen.printText(leftPart(keyBytes(key) + spaces(20), 20));
        screen.moveCursor(1, 1);
        screen.printText(joinTexts({"keys: ", std::to_string(count), "  "}));
    }
}
