#pragma once

#include <chrono>
#include <memory>

namespace kova::platform {

// Holds back, in the calling thread, the signals that end the program (interrupt,
// termination, hang-up, quit) while it lives; one that comes meanwhile is delivered when
// the guard ends, so that even their default action ends the program only then. Work
// that must not be cut in half (a file being replaced) runs inside one.
class EndSignalGuard {
public:
    EndSignalGuard();
    ~EndSignalGuard();
    EndSignalGuard(const EndSignalGuard&) = delete;
    EndSignalGuard& operator=(const EndSignalGuard&) = delete;

    // Waits `duration`, ending early when an ending signal comes; true when one came or
    // was already waiting (it is still delivered when the guard ends). Lets a wait inside
    // the guard, for a lock say, give up at once when the program is asked to end.
    bool waitFor(std::chrono::nanoseconds duration);

    // Whether an ending signal waits to be delivered.
    bool endSignalWaiting() const;

    struct Mask;

private:
    std::unique_ptr<Mask> previous_;
};

// Holds back, in the calling thread, every signal that comes from outside it (interrupt,
// job control, resizes, the ending signals) while it lives, but not those a thread raises
// by its own fault (a bad access, a mapped file cut short). A thread started meanwhile
// inherits the mask, so that it never takes those signals: their handlers run on the
// threads that did not start under one.
class AsynchronousSignalsHeld {
public:
    AsynchronousSignalsHeld();
    ~AsynchronousSignalsHeld();
    AsynchronousSignalsHeld(const AsynchronousSignalsHeld&) = delete;
    AsynchronousSignalsHeld& operator=(const AsynchronousSignalsHeld&) = delete;

private:
    std::unique_ptr<EndSignalGuard::Mask> previous_;
};

}  // namespace kova::platform
