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

private:
    struct Mask;
    std::unique_ptr<Mask> previous_;
};

}  // namespace kova::platform
