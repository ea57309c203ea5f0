#pragma once

#include <chrono>

#include "platform/file_system.h"
#include "platform/signal_guard.h"

namespace kova::platform {

// Takes the open file's exclusive lock, waiting until `deadline` for another holder to let
// go: sleeping, not spinning, as a holder keeps it for the few milliseconds of one save. An
// ending signal meanwhile gives up at once. True when locked, or when the file system has
// no locks (the caller then goes on unlocked, as it would without them).
bool lockBefore(FileSystem& files, int file, std::chrono::steady_clock::time_point deadline,
                EndSignalGuard& signals);

}  // namespace kova::platform
