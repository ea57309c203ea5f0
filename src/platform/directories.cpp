#include "platform/directories.h"

#include <cstdlib>

namespace kova::platform {

std::filesystem::path userDirectory(const char* variable, const std::filesystem::path& underHome) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "kova";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::filesystem::path(home) / underHome / "kova";
    return {};
}

}  // namespace kova::platform
