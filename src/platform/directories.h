#pragma once

#include <filesystem>

namespace kova::platform {

// The program's per-user folders, by one rule, the XDG base directory one: $VARIABLE/kova
// when that is an absolute path (an empty or relative one is ignored), else a folder under
// the home directory; empty when none is known. Not created here.

// Where the program keeps what it remembers per user between runs: $XDG_STATE_HOME/kova,
// else $HOME/.local/state/kova when HOME is an absolute path, else the same under the home
// directory of the user's entry in the password database.
std::filesystem::path stateDirectory();

// Where it keeps what it can make again (the solver's tables): $XDG_CACHE_HOME/kova, else
// $HOME/.cache/kova when HOME is an absolute path (the messages of a missing cache name
// these two).
std::filesystem::path cacheDirectory();

}  // namespace kova::platform
