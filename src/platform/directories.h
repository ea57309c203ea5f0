#pragma once

#include <filesystem>

namespace kova::platform {

// Where the program keeps what it remembers per user between runs: $XDG_STATE_HOME/kova
// when that is an absolute path, else $HOME/.local/state/kova; empty when neither is known.
// Not created here.
std::filesystem::path stateDirectory();

}  // namespace kova::platform
