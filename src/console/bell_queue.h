#pragma once

#include <chrono>

#include "console/device.h"

namespace kova {

// The bells a device has been asked for: each rings at least kBellSpacing after the one
// before, so that a terminal sounds every one; at most kMostBellsWaiting wait their turn
// and a further request is dropped, as a PC's keyboard buffer dropped keys.
class BellQueue {
public:
    static constexpr std::chrono::milliseconds kBellSpacing{250};
    static constexpr int kMostBellsWaiting = 3;

    // Asks for one bell at `now` (dropped when kMostBellsWaiting already wait); true when
    // a bell is to sound now, which then counts as rung.
    bool request(Instant now);
    // Whether a bell is due at `now`; if so it counts as rung.
    bool ringDue(Instant now);
    // When the next waiting bell is due, kNoDeadline when none waits.
    Instant nextDue() const;
    int waiting() const { return waiting_; }
    // Forgets the waiting bells (the program is ending).
    void dropWaiting() { waiting_ = 0; }

private:
    int waiting_ = 0;
    Instant nextAllowed_{};  // the earliest moment the next bell may ring
};

}  // namespace kova
