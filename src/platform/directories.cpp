#include "platform/directories.h"

#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/environment.h"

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

// $HOME when it is an absolute path, else empty.
std::string environmentHome() {
    const char* home = environmentValue("HOME");
    return home && home[0] == '/' ? std::string(home) : std::string();
}

// The rule: $`variable`/kova, else `underHome`/kova under the home that `home()` gives (empty:
// none), asked only when the variable does not do.
template <typename Home>
std::filesystem::path userDirectory(const char* variable, const std::filesystem::path& underHome, Home home) {
    const char* xdg = environmentValue(variable);
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "kova";
    const std::string base = home();
    if (base.empty()) return {};
    return std::filesystem::path(base) / underHome / "kova";
}

}  // namespace

std::filesystem::path stateDirectory() {
    return userDirectory("XDG_STATE_HOME", ".local/state", [] {
        const std::string home = environmentHome();
        return home.empty() ? passwordHome() : home;
    });
}

std::filesystem::path cacheDirectory() { return userDirectory("XDG_CACHE_HOME", ".cache", environmentHome); }

}  // namespace kova::platform
