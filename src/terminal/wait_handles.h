#pragma once

#include "console/device.h"

namespace kova {

// What the device's one blocking wait watches besides the terminal: the wake-up pipe, down
// which the signal handlers write, and a timer for the wait's end. The kernel lets a poll's
// own timeout run late by a thousandth of it (3 ms on the title's hold); the timer keeps to
// the task's 50 us slack.
class WaitHandles {
public:
    bool open();
    void close();
    int wakeUpWrite() const { return wakeUpWrite_; }

    // Blocks until terminal input (unless `input` is false), a wake-up or `until`
    // (kNoDeadline: none), whichever comes first; a signal that interrupts is acted on by
    // the caller.
    void waitFor(Instant until, bool input = true);

private:
    void drainWakeUps() const;
    void armTimer(Instant until) const;

    int wakeUpRead_ = -1;
    int wakeUpWrite_ = -1;
    int timer_ = -1;
};

}  // namespace kova
