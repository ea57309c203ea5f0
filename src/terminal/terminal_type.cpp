// Kept apart from the device: term.h defines a macro for every capability name.
#include "terminal/terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <string_view>

namespace kova {

bool terminalTypeUsable() {
    int status = 0;
    // Given a status pointer, setupterm returns on failure; with null it would print a message and
    // exit the program.
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) return false;
    const char* cursorAddress = tigetstr("cup");
    // tigetstr gives null for a capability the description lacks and -1 for a name that is no
    // string capability, so both are ruled out.
    const bool usable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1) && tigetflag("gn") <= 0;
    del_curterm(cur_term);
    return usable;
}

bool terminalClearsWithBackground() {
    const char* protect = tigetstr("prot");
    const bool hasProtect = protect != nullptr && protect != reinterpret_cast<char*>(-1);
    return tigetflag("bce") > 0 && !hasProtect;
}

bool terminalSpeaksControlSequences() {
    const char* cursorAddress = tigetstr("cup");
    if (cursorAddress == nullptr || cursorAddress == reinterpret_cast<char*>(-1)) return false;
    const std::string_view address(cursorAddress);
    // The sequence introducer comes as Esc [ or as the single byte 9B.
    return address.starts_with("\033[") || address.starts_with("\x9b");
}

}  // namespace kova
