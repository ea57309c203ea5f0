#include "terminal/terminal_modes.h"

#include <unistd.h>

#include <cstring>

#include "terminal/screen_painter.h"

namespace kova {

namespace {

// Writes a control sequence past the library, after what it has buffered.
void sendControl(const char* sequence) {
    ScreenPainter::flush();
    const std::size_t length = std::strlen(sequence);
    if (write(STDOUT_FILENO, sequence, length) != static_cast<ssize_t>(length)) {
        // A terminal that takes no output now will not take a retry either.
    }
}

}  // namespace

// Mouse reports: button presses, releases and motion while a button is down (1002), in the
// SGR encoding (1006), which has no limit on the coordinates and says which button came up.
// A terminal without 1006 sends the legacy encoding, which is read too.
void TerminalModes::sendMouseReports(bool on) { sendControl(on ? "\033[?1002h\033[?1006h" : "\033[?1006l\033[?1002l"); }

void TerminalModes::sendBracketedPaste(bool on) { sendControl(on ? "\033[?2004h" : "\033[?2004l"); }

bool TerminalModes::setBracketedPaste(bool on) {
    if (on == bracketedPaste_) return false;
    bracketedPaste_ = on;
    sendBracketedPaste(on);
    return true;
}

bool TerminalModes::setMouseReports(bool on) {
    if (on == mouseReports_) return false;
    mouseReports_ = on;
    sendMouseReports(on);
    return true;
}

void TerminalModes::suspend(bool on) const {
    if (mouseReports_) sendMouseReports(on);
    if (bracketedPaste_) sendBracketedPaste(on);
}

}  // namespace kova
