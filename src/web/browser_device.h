#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/bell_queue.h"
#include "console/device.h"
#include "console/input_queue.h"
#include "console/pc_key.h"
#include "screens/screen_description.h"

namespace kova {

// The browser page as the PC's display, keyboard, speaker and clock. The page script
// (page/kova-page.js) draws the cells on its canvas, turns key events into calls of
// pressKey, rings the beeps and shows the end of the program; this class is the C++ side.
//
// The waits suspend the program through Asyncify and resume it from the page's event
// loop: waitForInput on the next key press or at the deadline, pauseUntil at the deadline,
// either of them early to ring a waiting bell. Nothing runs while the program waits.
// The bells keep the engine's spacing (BellQueue); the page only sounds each one.
class BrowserDevice final : public Device {
public:
    // Connects to the page; only one device exists at a time.
    BrowserDevice();
    ~BrowserDevice() override;
    BrowserDevice(const BrowserDevice&) = delete;
    BrowserDevice& operator=(const BrowserDevice&) = delete;

    void present(const TextScreen& screen) override;
    InputEvent waitForInput(Instant deadline) override;
    void pauseUntil(Instant deadline) override;
    void beep() override;
    Instant now() const override;
    double clockSeconds() const override;
    void acceptPaste(bool accept) override;
    void copyText(std::string_view text) override;
    void discardWaitingInput() override;

    // A key press from the page (`key` the event's key value, `modifiers` kBrowser* bits).
    // Returns whether it was a key of the PC, which then waits for the program.
    bool pressKey(std::string_view key, int modifiers);

    // Text pasted or composed on the page (UTF-8). Taken, as a text event of its printable
    // characters, only while a prompt accepts text; returns whether it was.
    bool pasteText(std::string_view text);

    // The pointer on the page's canvas, already mapped to a PC cell (see kova_web_pointer);
    // false for an action or a cell that is none.
    bool pointer(int action, int row, int column, int button);

    // Something the program looks at between inputs has changed (the page's hints
    // control): its wait for input, now or next, returns at once, empty, for it to look again.
    void wakeUp();

    // Tells the page that the program has ended with `status`: waiting beeps and input are
    // dropped and the page offers to start again.
    void programEnded(int status);

    // Blocks until the page asks for the program to start again (a key or a tap after the end).
    void waitForRestart();

    // What the screen shows, for the page's text twin (screen readers).
    using Describer = std::function<ScreenDescription()>;

    // Tells the page, whenever the program is about to wait, what the screen shows and
    // what to announce of its change since the last time (ScreenAnnouncer, and the beeps
    // told as a word), when anything changed. An empty describer tells nothing.
    void setDescriber(Describer describer);

    // One cell as the page reads it: the character in bits 0-7, the foreground in 8-11,
    // the background in 12-14, blinking in bit 15.
    static std::uint16_t packCell(unsigned char character, int foreground, int background, bool blink);

private:
    // Rings the bell that is due now, if one is.
    void ringDueBell();
    // `deadline`, or earlier when a waiting bell is due first.
    Instant wakeUpFor(Instant deadline) const;
    // Tells the page what the screen shows, if it or the beeps changed since it was told.
    void tellScreen();

    Describer describer_;
    ScreenAnnouncer announcer_;
    int untoldBeeps_ = 0;

    InputQueue input_;
    bool wokenUp_ = false;
    BellQueue bells_;
    // Rows of 80 cells; in 40-column mode only the first 40 of each row count.
    std::array<std::uint16_t, 25 * 80> cells_{};
};

}  // namespace kova
