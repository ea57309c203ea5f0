#pragma once

#include <cstdint>
#include <thread>

namespace kova {

// What the window waits for besides its own events, watched on a thread of its own that
// turns each into an SDL event of type `eventType`, which wakes the window's wait:
//  - the signals that end the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT), the event's
//    code the signal's number. They are held back in every thread (taken from a signalfd),
//    so that they are acted on in the window's wait, between two uses of SDL and of the
//    game's state, never in the middle of either;
//  - a gamepad plugged in or out (a change in /dev/input), code 0, so that an idle program
//    finds new pads without looking for them on a timer.
class WindowWatch {
public:
    WindowWatch() = default;
    ~WindowWatch() { stop(); }
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // Holds the ending signals back in the calling thread and in every thread started from
    // it afterwards: called before SDL starts any. One that comes meanwhile waits.
    static bool holdEndSignals();
    // Starts watching, once SDL's events are there. False when it cannot.
    bool start(std::uint32_t eventType);
    // Stops watching; the signals stay held back (the program is ending).
    void stop();

private:
    void watch(std::uint32_t eventType) const;

    int signals_ = -1;
    int devices_ = -1;
    int stopRead_ = -1;
    int stopWrite_ = -1;
    std::thread thread_;
};

}  // namespace kova
