/*
 * Blocks signals through the calling thread's mask: each constructor saves the mask it found and
 * its destructor puts that mask back, so guards nest as long as the last one made ends first. A
 * mask belongs to one thread, so a guard must end on the thread that made it. In between, an
 * ending signal stays pending, where endSignalWaiting sees it and waitFor can take it.
 */
#include "platform/signal_guard.h"

#include <pthread.h>
#include <signal.h>

#include <array>
#include <cerrno>
#include <ctime>

namespace kova::platform {

namespace {

constexpr std::array<int, 4> kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

sigset_t endSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndSignals) sigaddset(&set, signal);
    return set;
}

}  // namespace

struct EndSignalGuard::Mask {
    sigset_t set;
};

EndSignalGuard::EndSignalGuard() : previous_(std::make_unique<Mask>()) {
    const sigset_t held = endSignals();
    pthread_sigmask(SIG_BLOCK, &held, &previous_->set);
}

EndSignalGuard::~EndSignalGuard() { pthread_sigmask(SIG_SETMASK, &previous_->set, nullptr); }

bool EndSignalGuard::endSignalWaiting() const {
    sigset_t pending;
    sigemptyset(&pending);
    if (sigpending(&pending) != 0) return false;
    for (const int signal : kEndSignals)
        if (sigismember(&pending, signal) == 1) return true;
    return false;
}

bool EndSignalGuard::waitFor(std::chrono::nanoseconds duration) {
    if (endSignalWaiting()) return true;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(seconds.count());
    // The part below a second: 1.5 s gives tv_sec 1 and tv_nsec 500000000.
    timeout.tv_nsec = static_cast<long>((duration - seconds).count());
    const sigset_t held = endSignals();
    const int signal = sigtimedwait(&held, nullptr, &timeout);
    if (signal > 0) {
        // Taking it consumed it: send it again, to this thread, where it waits until the
        // guard ends and is then delivered as it would have been.
        pthread_kill(pthread_self(), signal);
        return true;
    }
    // A failed wait means the time ran out or a handler for some other signal interrupted it, so
    // the pending set decides.
    return endSignalWaiting();
}

AsynchronousSignalsHeld::AsynchronousSignalsHeld() : previous_(std::make_unique<EndSignalGuard::Mask>()) {
#if !defined(__EMSCRIPTEN__)
    sigset_t held;
    sigfillset(&held);
    // A fault whose signal is blocked could not reach its handler.
    for (const int own : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT, SIGPIPE}) sigdelset(&held, own);
    pthread_sigmask(SIG_BLOCK, &held, &previous_->set);
#endif
}

AsynchronousSignalsHeld::~AsynchronousSignalsHeld() {
#if !defined(__EMSCRIPTEN__)
    pthread_sigmask(SIG_SETMASK, &previous_->set, nullptr);
#endif
}

}  // namespace kova::platform
