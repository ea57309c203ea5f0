#pragma once

#include <chrono>
#include <deque>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/bell_queue.h"
#include "console/device.h"
#include "console/input_queue.h"
#include "console/running_clock.h"
#include "puzzle/random_source.h"

namespace kova {

// How a test's message shows a PC key: its bytes, as kova-keyprobe shows them ("0 72" for Up).
inline void PrintTo(const PcKey& key, std::ostream* out) {
    const std::string text = key.text();
    if (text.empty()) *out << "no key";
    for (std::size_t i = 0; i < text.size(); ++i) *out << (i ? " " : "") << int(static_cast<unsigned char>(text[i]));
}

// A device for tests: scripted keys, a virtual clock and counted beeps; it is also the
// program's random source, with a settable sequence of numbers. The screen itself is read
// back from the TextScreen model.
//
// Waits take no real time: a wait for a key jumps the clock to the next scripted key (or
// to the deadline), a pause jumps it to its end. Tests read the clock as seconds of the
// day (`now()`), which Device::now() (an Instant) cannot also be, so the TextScreen is
// given the inner Device that this class converts to; it forwards every call here.
// Device::now() is the steady clock (`instant()`) less the time the program was stopped
// (`stopAt`), and the deadlines the program gives are on it, as on a real device.
class TestDevice : public RandomSource {
public:
    // Thrown when the program waits for a key without a deadline and the script has run
    // out, so that a test can drive a whole program that would otherwise wait for ever;
    // also when it polls on and on with no key left and no time passing.
    struct KeysExhausted : std::runtime_error {
        KeysExhausted() : std::runtime_error("scripted keys exhausted") {}
    };

    TestDevice() = default;
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;
    virtual ~TestDevice() = default;

    operator Device&() { return device_; }
    Device& device() { return device_; }

    // Queues keys that are waiting from the start (or from now on).
    void pushKey(const PcKey& key) { pushKeyAt(now(), key); }
    void pushKeys(const std::vector<PcKey>& keys);
    // Queues a key that arrives when the clock of the day reaches `time` (a time already
    // past: waiting now).
    void pushKeyAt(double time, const PcKey& key);
    // Queues any input, waiting from now on, or from when the clock of the day reaches `time`.
    void pushInput(const InputEvent& input) { pushInputAt(now(), input); }
    void pushInputAt(double time, const InputEvent& input);
    // Queues a pointer event on a PC cell.
    void pushPointer(PointerAction action, int row, int column, PointerButton button = PointerButton::Left) {
        pushInput(pointerEvent(action, row, column, button));
    }
    // A left click: a press and a release on the same cell.
    void pushClick(int row, int column);
    // Queues a paste as a terminal in bracketed-paste mode delivers it: one text event of
    // its printable characters, waiting from now on, kept while the program accepts pastes.
    void pushPaste(const std::string& text);
    bool pasteAccepted() const { return waiting_.textAccepted(); }
    // The program is stopped (Ctrl+Z) when the clock of the day reaches `time` and continued
    // `seconds` later, as a wait or a pause meanwhile finds: the clock of the day and the
    // steady clock run on, Device::now() stands still.
    void stopAt(double time, double seconds);
    // Input still to come and input that has come and waits.
    std::size_t keysWaiting() const { return keys_.size() + waiting_.size(); }

    // Random numbers returned by unit(), in order; past the end, a fixed
    // linear congruential sequence takes over.
    void setRandomSequence(std::vector<double> values);

    // Sets the clock of the day, in seconds since midnight.
    void setClock(double seconds);
    // The clock of the day, in seconds since midnight.
    double now() const;
    // The same moment on the steady clock.
    Instant instant() const { return Instant{} + elapsed_; }

    // Beeps asked for, counted whether or not they ring.
    int beeps() const { return beeps_; }
    void resetBeeps() { beeps_ = 0; }
    // Bells rung so far by the device's bell queue (spaced, at most three waiting), and
    // those still waiting.
    int bellsRung() const { return bellsRung_; }
    int bellsWaiting() const { return bells_.waiting(); }
    int presents() const { return presents_; }
    double lastSeed() const { return seed_; }
    // After this many empty polls in a row with no key left and no time passing,
    // KeysExhausted is thrown (0: never). A wait without deadline throws at once.
    void stopWhenKeysRunOut(int emptyPolls = 1000) { stopAfterEmptyPolls_ = emptyPolls; }

    // What the program sees; subclasses may watch or replace these. Deadlines are on the
    // program's clock, Device::now().
    virtual void present(const TextScreen& screen);
    virtual InputEvent waitForInput(Instant deadline);
    virtual void pauseUntil(Instant deadline);
    virtual void beep();
    virtual double clockSeconds() const { return now(); }
    virtual void acceptPaste(bool accept);
    // The texts put on the clipboard, in order.
    std::vector<std::string> copied;

    void seed(double seed) override { seed_ = seed; }
    double unit() override;

protected:
    // Moves the clock on to `moment` (never back), ringing the bells that fall due.
    void advanceTo(Instant moment);

private:
    struct TimedKey {
        Instant time;
        InputEvent input;
    };
    struct Forwarder : Device {
        explicit Forwarder(TestDevice& device) : owner(device) {}
        void present(const TextScreen& screen) override { owner.present(screen); }
        InputEvent waitForInput(Instant deadline) override { return owner.waitForInput(deadline); }
        void pauseUntil(Instant deadline) override { owner.pauseUntil(deadline); }
        void beep() override { owner.beep(); }
        Instant now() const override { return owner.clock_.at(owner.instant()); }
        double clockSeconds() const override { return owner.clockSeconds(); }
        void acceptPaste(bool accept) override { owner.acceptPaste(accept); }
        void copyText(std::string_view text) override { owner.copied.emplace_back(text); }
        void discardWaitingInput() override {
            while (!owner.waitForInput(now()).empty()) {
            }
        }
        TestDevice& owner;
    };
    // The steady moment when the clock of the day reaches `time` (now, for one past).
    Instant momentOf(double time) const;
    void queueInput(Instant time, const InputEvent& input);
    // Moves the scripted input whose time has come into the queue of waiting input, as much
    // as it has room for.
    void admitArrived();
    InputEvent takeWaiting();
    // Whether a stop comes by `moment` (steady) and before the next scripted input; if so,
    // the clock is moved on past it.
    bool stopBefore(Instant moment);

    Forwarder device_{*this};
    std::deque<TimedKey> keys_;  // scripted input, by the time it comes
    struct Stop {
        Instant at;
        std::chrono::nanoseconds length;
    };
    std::deque<Stop> stops_;  // by the time they come
    RunningClock clock_;
    InputQueue waiting_;         // input that has come
    std::vector<double> randoms_;
    std::size_t nextRandom_ = 0;
    unsigned long long lcg_ = 12345;
    std::chrono::nanoseconds elapsed_{std::chrono::hours(1)};
    double dayAtStart_ = 43200.0 - 3600.0;  // the clock of the day when elapsed_ was 0
    double seed_ = 0;
    int beeps_ = 0;
    int bellsRung_ = 0;
    BellQueue bells_;
    int presents_ = 0;
    int stopAfterEmptyPolls_ = 1000;
    int emptyPolls_ = 0;
};

}  // namespace kova
