#pragma once

#include <thread>
#include <utility>

#if !defined(__EMSCRIPTEN__)
#include <signal.h>
#endif

namespace kova::solve {

// Starts a thread for background work that never takes the program's asynchronous signals
// (Ctrl+C, job control, resizes, the end signals): their handlers, and what the main
// thread does about them, run on the main thread only, never beside it on a worker. The
// signals a thread raises by its own fault (a bad access, a mapped file cut short) still
// reach the thread that caused them.
template <class Work>
std::thread startWorker(Work&& work) {
#if defined(__EMSCRIPTEN__)
    return std::thread(std::forward<Work>(work));
#else
    // A new thread inherits its creator's mask: the signals are held around its start, so
    // that not one can land on it before it could block them itself.
    sigset_t held;
    sigfillset(&held);
    for (int own : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT, SIGPIPE}) sigdelset(&held, own);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &held, &previous);
    struct Restore {
        const sigset_t& mask;
        ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } restore{previous};
    return std::thread(std::forward<Work>(work));
#endif
}

}  // namespace kova::solve
