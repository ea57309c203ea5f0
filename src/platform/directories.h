#pragma once

#include <filesystem>

namespace kova::platform {

// A per-user folder of the program, by the XDG rule: $VARIABLE/kova when that is an absolute
// path, else $HOME/`underHome`/kova; empty when neither is known. Not created here.
std::filesystem::path userDirectory(const char* variable, const std::filesystem::path& underHome);

// Where the program keeps what it remembers per user between runs: $XDG_STATE_HOME/kova,
// else ~/.local/state/kova.
inline std::filesystem::path stateDirectory() { return userDirectory("XDG_STATE_HOME", ".local/state"); }

// Where it keeps what it can make again (the solver's tables): $XDG_CACHE_HOME/kova, else
// ~/.cache/kova.
inline std::filesystem::path cacheDirectory() { return userDirectory("XDG_CACHE_HOME", ".cache"); }

}  // namespace kova::platform
