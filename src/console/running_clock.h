#pragma once

#include <chrono>

#include "console/device.h"

namespace kova {

// The time a program has run in front of its player: the steady clock less the time it was
// stopped (Ctrl+Z, SIGTSTP, SIGSTOP), when the player was away. A device reads its clock
// (Device::now) through one, so that time stopped is no time played, and a deadline set
// before a stop is met after it with the time it still had to go.
class RunningClock {
public:
    using Duration = std::chrono::steady_clock::duration;

    // The moment on this clock when the steady clock reads `steady`.
    Instant at(Instant steady) const { return steady - away_; }
    // When the steady clock will read `moment` of this clock: the deadline to wait for.
    Instant steadyAt(Instant moment) const { return moment == kNoDeadline ? kNoDeadline : moment + away_; }

    // The program was stopped from `from` to `to`, readings of the steady clock.
    void wasAway(Instant from, Instant to) {
        if (to > from) away_ += to - from;
    }

private:
    Duration away_{0};
};

}  // namespace kova
