/*
 * Plays beeps through an SDL audio device that is opened on demand. ring opens it if need be,
 * queues the samples and sets quietAt_; the owner is expected to call serve at the time nextDue
 * gives, and serve closes the device once that time has passed and the queue is empty.
 */
#include "window/window_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kova {

namespace {

constexpr double kToneHz = 880;
constexpr double kToneSeconds = 0.22;
constexpr double kGain = 0.08;
constexpr double kRiseSeconds = 0.005;
constexpr double kFallSeconds = 0.01;
constexpr int kRate = 48000;

// The gain at t seconds: a straight rise, a level stretch and a straight fall. At 0.0025 s, half
// way up the rise, it is 0.04. The max stops it going below zero past the end.
double envelope(double t) {
    if (t < kRiseSeconds) return kGain * t / kRiseSeconds;
    if (t > kToneSeconds - kFallSeconds) return kGain * std::max(0.0, kToneSeconds - t) / kFallSeconds;
    return kGain;
}

}  // namespace

std::vector<float> beepSamples(int rate) {
    const auto count = static_cast<std::size_t>(std::lround(kToneSeconds * rate));
    // The odd harmonics below half the rate, as a browser's square oscillator sums them, the
    // wave then scaled to a peak of 1 as it scales its waves.
    std::vector<double> wave(count);
    double peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double sum = 0;
        // At 48000 samples a second the limit is 24000 Hz, so n stops at 27 (23760 Hz). Harmonics
        // above the limit would fold back as false tones.
        for (int n = 1; n * kToneHz < rate / 2.0; n += 2) sum += std::sin(2 * std::numbers::pi * n * kToneHz * t) / n;
        wave[i] = sum;
        peak = std::max(peak, std::abs(sum));
    }
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<float>(wave[i] / peak * envelope(static_cast<double>(i) / rate));
    return samples;
}

bool WindowSound::openOutput(Instant now) {
    if (device_ != 0) return true;
    // After a failure, beeps in the next ten seconds return here without trying the device again.
    if (failed_ && now - failedAt_ < kRetry) return false;
    if (!subsystem_) subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    SDL_AudioSpec got{};
    // Only the rate may differ from what was asked, so mono float samples suit whatever device
    // opens.
    if (subsystem_) device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    failed_ = device_ == 0;
    if (failed_) {
        failedAt_ = now;
        return false;
    }
    if (beep_.empty() || got.freq != kRate) beep_ = beepSamples(got.freq);
    // SDL opens a device paused; queued samples would not sound without this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void WindowSound::ring(Instant now) {
    if (!openOutput(now)) return;
    SDL_QueueAudio(device_, beep_.data(), static_cast<Uint32>(beep_.size() * sizeof(float)));
    quietAt_ = now + std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(kToneSeconds)) + kQuiet;
}

Instant WindowSound::nextDue() const { return device_ != 0 ? quietAt_ : kNoDeadline; }

void WindowSound::serve(Instant now) {
    if (device_ == 0 || now < quietAt_) return;
    // Beeps rung close together play one after another and can outlast the time reckoned from the
    // last ring, so the closing is put off.
    if (SDL_GetQueuedAudioSize(device_) > 0) {
        quietAt_ = now + kQuiet;
        return;
    }
    close();
}

void WindowSound::close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

}  // namespace kova
