// Kept apart from the device: term.h defines a macro for every capability name.
#include "terminal/terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <string_view>

namespace kova {

namespace {

// What tigetstr() gives for a capability the entry cancels.
// NOLINTNEXTLINE(performance-no-int-to-ptr): terminfo's own mark, by its value
const char* const kCancelled = reinterpret_cast<char*>(-1);

}  // namespace

bool terminalTypeUsable() {
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return false;
    const char* cursorAddress = tigetstr("cup");
    const bool usable = cursorAddress != nullptr && cursorAddress != kCancelled && tigetflag("gn") <= 0;
    del_curterm(cur_term);
    return usable;
}

bool terminalClearsWithBackground() {
    const char* protect = tigetstr("prot");
    const bool hasProtect = protect != nullptr && protect != kCancelled;
    return tigetflag("bce") > 0 && !hasProtect;
}

bool terminalSpeaksControlSequences() {
    const char* cursorAddress = tigetstr("cup");
    if (cursorAddress == nullptr || cursorAddress == kCancelled) return false;
    const std::string_view address(cursorAddress);
    return address.starts_with("\033[") || address.starts_with("\x9b");
}

}  // namespace kova
