#pragma once

#include <filesystem>

namespace kova::platform {

// Where the program keeps what it remembers per user between runs, as the XDG base directory
// rules ask: $XDG_STATE_HOME/kova when that is an absolute path (an empty or relative one is
// ignored), else $HOME/.local/state/kova when HOME is an absolute path, else the same under
// the home directory of the user's entry in the password database; empty when none is
// known. Not created here.
std::filesystem::path stateDirectory();

}  // namespace kova::platform
