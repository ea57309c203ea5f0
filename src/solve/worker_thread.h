#pragma once

#include <thread>
#include <utility>

#include "platform/signal_guard.h"

namespace kova::solve {

// Starts a thread for background work that never takes the program's asynchronous signals
// (Ctrl+C, job control, resizes, the end signals): their handlers, and what the main
// thread does about them, run on the main thread only, never beside it on a worker. The
// signals a thread raises by its own fault (a bad access, a mapped file cut short) still
// reach the thread that caused them.
template <class Work>
std::thread startWorker(Work&& work) {
    // A new thread inherits its creator's mask: the signals are held around its start, so
    // that not one can land on it before it could block them itself.
    const platform::AsynchronousSignalsHeld held;
    return std::thread(std::forward<Work>(work));
}

}  // namespace kova::solve
