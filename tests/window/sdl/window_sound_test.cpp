// The beep: the page's tone, on whatever sound output SDL has, silent without one.
#include "window/window_sound.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace kova {
namespace {

using Clock = std::chrono::steady_clock;

TEST(KovaWindowSound, TheBeepIsThePagesTone) {
    for (int rate : {48000, 44100}) {
        const std::vector<float> samples = beepSamples(rate);
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(std::lround(0.22 * rate)));
        float peak = 0;
        for (float sample : samples) peak = std::max(peak, std::abs(sample));
        EXPECT_NEAR(peak, 0.08, 0.0005) << "the page's gain";
        EXPECT_EQ(samples.front(), 0.0f) << "it rises from silence";
        EXPECT_LT(std::abs(samples.back()), 0.001f) << "and falls back to it";
        // 880 Hz: two sign changes a period over the steady part.
        int changes = 0;
        const std::size_t from = static_cast<std::size_t>(0.01 * rate), to = static_cast<std::size_t>(0.2 * rate);
        for (std::size_t i = from + 1; i < to; ++i) changes += (samples[i - 1] < 0) != (samples[i] < 0);
        EXPECT_NEAR(changes, 2 * 880 * 0.19, 4) << rate;
    }
}

// SDL's audio, on the driver `driver`, for one test.
struct AudioDriver {
    explicit AudioDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    ~AudioDriver() {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        unsetenv("SDL_AUDIODRIVER");
    }
};

// Serves `sound` as if its quiet seconds had passed, until the beep has played out.
void closedOnceQuiet(WindowSound& sound) {
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (sound.open() && Clock::now() < until) {
        sound.serve(Clock::now() + WindowSound::kQuiet + std::chrono::seconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(sound.open()) << "quiet: the output is closed";
}

TEST(KovaWindowSound, ABeepReachesTheSoundOutput) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("kova-beep-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        AudioDriver disk("disk");
        WindowSound sound;
        sound.ring(Clock::now());
        ASSERT_TRUE(sound.open());
        EXPECT_NE(sound.nextDue(), kNoDeadline) << "the output is closed once quiet";
        // The disk driver writes as a sound card would play: a beep's worth in about 0.22 s.
        const auto until = Clock::now() + std::chrono::seconds(5);
        float peak = 0;
        while (Clock::now() < until && peak < 0.079f) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::ifstream in(file, std::ios::binary);
            float sample = 0;
            while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) peak = std::max(peak, std::abs(sample));
        }
        EXPECT_NEAR(peak, 0.08f, 0.001f);
        closedOnceQuiet(sound);
    }
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(file);
}

TEST(KovaWindowSound, WithoutASoundOutputTheBeepIsSilentAtOnce) {
    // SDL's silent output, and none at all.
    for (const char* driver : {"dummy", "none-such"}) {
        AudioDriver audio(driver);
        WindowSound sound;
        const auto start = Clock::now();
        for (int i = 0; i < 3; ++i) sound.ring(Clock::now());
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500)) << driver;
        closedOnceQuiet(sound);
        if (std::string(driver) == "none-such") {
            EXPECT_EQ(sound.nextDue(), kNoDeadline) << "nothing to wait for";
        }
    }
}

}  // namespace
}  // namespace kova
