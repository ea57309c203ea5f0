/*
 * Picks the per-user state directory from the environment, passing over a variable that is unset,
 * empty or a relative path.
 */
#include "platform/directories.h"

#include <cstdlib>

namespace kova::platform {

std::filesystem::path stateDirectory() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "kova";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::filesystem::path(home) / ".local" / "state" / "kova";
    return {};
}

}  // namespace kova::platform
