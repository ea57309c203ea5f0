#include "platform/directories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kova::platform {

namespace {

// The home directory of this user's entry in the password database; empty when it has none
// or it is not an absolute path.
std::string passwordHome() {
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
        found->pw_dir[0] != '/')
        return {};
    return found->pw_dir;
}

}  // namespace

std::filesystem::path stateDirectory() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "kova";
    const char* home = std::getenv("HOME");
    const std::string base = home && home[0] == '/' ? std::string(home) : passwordHome();
    if (base.empty()) return {};
    return std::filesystem::path(base) / ".local" / "state" / "kova";
}

}  // namespace kova::platform
