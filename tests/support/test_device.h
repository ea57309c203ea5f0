#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/device.h"
#include "puzzle/random_source.h"

namespace kova {

// A device for tests: scripted keys, a virtual clock and counted beeps; it is also the
// program's random source, with a settable sequence of numbers. The screen itself is read
// back from the TextScreen model.
class TestDevice : public Device, public RandomSource {
public:
    // Thrown by pollKey when the script has run out and `stopWhenKeysRunOut` is set,
    // so that a test can drive a whole program that would otherwise wait for ever.
    struct KeysExhausted : std::runtime_error {
        KeysExhausted() : std::runtime_error("scripted keys exhausted") {}
    };

    // Queues keys that are waiting from the start (or from now on).
    void pushKey(const KeyCode& key) { pushKeyAt(now_, key); }
    void pushKeys(const std::vector<KeyCode>& keys);
    // Queues a key that arrives when the virtual clock reaches `time`.
    void pushKeyAt(double time, const KeyCode& key);
    std::size_t keysWaiting() const { return keys_.size(); }

    // Random numbers returned by unit(), in order; past the end, a fixed
    // linear congruential sequence takes over.
    void setRandomSequence(std::vector<double> values);

    void setClock(double seconds) { now_ = seconds; }
    double now() const { return now_; }
    // How far each clock read and each empty key poll advances the virtual clock.
    void setClockStep(double seconds) { clockStep_ = seconds; }

    int beeps() const { return beeps_; }
    void resetBeeps() { beeps_ = 0; }
    int presents() const { return presents_; }
    double lastSeed() const { return seed_; }
    // After this many empty polls in a row with no key left, KeysExhausted is thrown (0: never).
    void stopWhenKeysRunOut(int emptyPolls = 1000) { stopAfterEmptyPolls_ = emptyPolls; }

    void present(const TextScreen& screen) override;
    KeyCode pollKey() override;
    void beep() override { ++beeps_; }
    double clockSeconds() override;
    void seed(double seed) override { seed_ = seed; }
    double unit() override;

private:
    struct TimedKey {
        double time;
        KeyCode key;
    };
    void advanceClock();

    std::deque<TimedKey> keys_;
    std::vector<double> randoms_;
    std::size_t nextRandom_ = 0;
    unsigned long long lcg_ = 12345;
    double now_ = 43200.0;
    double clockStep_ = 0.001;
    double seed_ = 0;
    int beeps_ = 0;
    int presents_ = 0;
    int stopAfterEmptyPolls_ = 1000;
    int emptyPolls_ = 0;
};

}  // namespace kova
