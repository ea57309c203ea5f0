#pragma once

#include <SDL_audio.h>

#include <vector>

#include "console/device.h"

namespace kova {

// The page's beep (src/web/page/kova-sound.js): a square wave of 880 Hz, band-limited as a
// browser's oscillator makes it, for 0.22 s at a gain of 0.08, rising in 5 ms and falling in
// the last 10 ms; `rate` samples a second.
std::vector<float> beepSamples(int rate);

// The PC speaker on the window's sound output. The output is opened for a beep and closed
// after a few quiet seconds, so that a program at rest costs nothing; with no sound output
// (none on the system, none that opens) the beeps are silent, never an error or a wait.
class WindowSound {
public:
    WindowSound() = default;
    ~WindowSound() { close(); }
    WindowSound(const WindowSound&) = delete;
    WindowSound& operator=(const WindowSound&) = delete;

    // Sounds one beep now.
    void ring(Instant now);
    // When serve() next has something to do, kNoDeadline when nothing.
    Instant nextDue() const;
    // Closes the output once it has been quiet for a while.
    void serve(Instant now);
    // Closes the output at once, cutting a beep short.
    void close();

    // Whether the output is open (for tests).
    bool open() const { return device_ != 0; }

    // How long the output stays open after its last beep; how long after an output failed
    // to open it is tried again.
    static constexpr std::chrono::seconds kQuiet{3};
    static constexpr std::chrono::seconds kRetry{10};

private:
    bool openOutput(Instant now);

    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    Instant failedAt_{};
    bool failed_ = false;
    std::vector<float> beep_;
    Instant quietAt_{};
};

}  // namespace kova
