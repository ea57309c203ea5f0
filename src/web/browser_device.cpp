#include "web/browser_device.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include "console/text_screen.h"
#include "language/language.h"
#include "language/translate.h"
#include "screens/screen_description.h"
#include "web/browser_keys.h"

namespace kova {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr std::size_t kKeyBufferSize = 64;  // a key value in UTF-8: "AudioVolumeDown" and less
constexpr std::size_t kPasteBufferSize = 1024;  // far more than a comment takes; a longer paste is cut

BrowserDevice* connectedDevice = nullptr;
char keyBuffer[kKeyBufferSize];
char pasteBuffer[kPasteBufferSize];

// Lines as one text, a line each.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

// The beeps heard since the last telling, as a word.
std::string beepWords(int beeps) {
    // TRANSLATORS: the screen reader's text: a key refused with a beep, or several beeps.
    return beeps == 1 ? std::string(tr("pitido")) : fill(tr("%s pitidos"), {std::to_string(beeps)});
}

// Milliseconds from now until `deadline`, rounded up so that a timer never fires early.
double millisecondsUntil(Instant deadline, Instant now) {
    const std::chrono::duration<double, std::milli> left = deadline - now;
    return std::ceil(left.count());
}

}  // namespace
}  // namespace kova

// The page's key handler writes the key value into keyBuffer and calls this.
extern "C" EMSCRIPTEN_KEEPALIVE int kova_web_press_key(int modifiers) {
    if (!kova::connectedDevice) return 0;
    kova::keyBuffer[kova::kKeyBufferSize - 1] = '\0';
    return kova::connectedDevice->pressKey(kova::keyBuffer, modifiers) ? 1 : 0;
}

// The same for a paste, in pasteBuffer.
extern "C" EMSCRIPTEN_KEEPALIVE int kova_web_paste() {
    if (!kova::connectedDevice) return 0;
    kova::pasteBuffer[kova::kPasteBufferSize - 1] = '\0';
    return kova::connectedDevice->pasteText(kova::pasteBuffer) ? 1 : 0;
}

// The pointer on a PC cell: `action` 0 press, 1 drag, 2 release; `button` 0 left, 1 middle,
// 2 right, another number any other.
extern "C" EMSCRIPTEN_KEEPALIVE int kova_web_pointer(int action, int row, int column, int button) {
    if (!kova::connectedDevice) return 0;
    return kova::connectedDevice->pointer(action, row, column, button) ? 1 : 0;
}

// The page script is the object Module.kovaPage (page/kova-page.js). Key presses go into
// the program by a plain call of the exported function, never through ccall, which would
// take the waiting program's Asyncify state for its own.
EM_JS(void, kova_web_connect, (char* keyBuffer, int keyBufferSize, char* pasteBuffer, int pasteBufferSize), {
    Module.kovaPage.connect(
        function (key, modifiers) {
            stringToUTF8(key, keyBuffer, keyBufferSize);
            return Module._kova_web_press_key(modifiers) !== 0;
        },
        function (text) {
            stringToUTF8(text, pasteBuffer, pasteBufferSize);
            return Module._kova_web_paste() !== 0;
        },
        function (action, row, column, button) {
            return Module._kova_web_pointer(action, row, column, button) !== 0;
        });
});
EM_JS(void, kova_web_disconnect, (), { Module.kovaPage.connect(null, null, null); });
EM_JS(void, kova_web_present, (const std::uint16_t* cells, int width, int border, int dirtyRows), {
    Module.kovaPage.present(HEAPU16.subarray(cells >> 1, (cells >> 1) + 25 * 80), width, border, dirtyRows);
});
// Resolves at the next key press, or after `milliseconds` (never when negative).
EM_ASYNC_JS(void, kova_web_wait_for_key, (double milliseconds), {
    await Module.kovaPage.waitForKey(milliseconds);
});
// A pause of `milliseconds` begins, which no key cuts short: the page may do its own slow
// work meanwhile.
EM_JS(void, kova_web_pausing, (double milliseconds), { Module.kovaPage.pausing(milliseconds); });
// A beep asked for: `accepted` false when it was dropped, the bells waiting being too many.
EM_JS(void, kova_web_beep, (int accepted), { Module.kovaPage.beep(accepted !== 0); });
// A bell due now: the page sounds it.
EM_JS(void, kova_web_ring, (), { Module.kovaPage.ring(); });
// Puts a text on the clipboard (the page's own way, which says so under the bar).
EM_JS(void, kova_web_copy_text, (const char* text), { Module.kovaPage.copyText(UTF8ToString(text)); });
// What the screen shows and what changed, for the page's text twin: lines of UTF-8 text in
// the language `language` (its code).
EM_JS(void, kova_web_describe, (const char* screen, const char* change, const char* language), {
    Module.kovaPage.describe(UTF8ToString(screen), UTF8ToString(change), UTF8ToString(language));
});
// Ends the program's wait for a key, if it waits.
EM_JS(void, kova_web_wake, (), { Module.kovaPage.wake(); });
EM_JS(void, kova_web_program_ended, (int status), { Module.kovaPage.programEnded(status); });
EM_ASYNC_JS(void, kova_web_wait_for_restart, (), { await Module.kovaPage.waitForRestart(); });
EM_JS(double, kova_web_clock_seconds, (), {
    const now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() + now.getMilliseconds() / 1000;
});

namespace kova {

BrowserDevice::BrowserDevice() {
    connectedDevice = this;
    kova_web_connect(keyBuffer, static_cast<int>(kKeyBufferSize), pasteBuffer, static_cast<int>(kPasteBufferSize));
}

BrowserDevice::~BrowserDevice() {
    kova_web_disconnect();
    connectedDevice = nullptr;
}

std::uint16_t BrowserDevice::packCell(unsigned char character, int foreground, int background, bool blink) {
    return static_cast<std::uint16_t>(character | (foreground & 15) << 8 | (background & 7) << 12 |
                                      (blink ? 1 : 0) << 15);
}

void BrowserDevice::present(const TextScreen& screen) {
    const bool all = screen.layoutChanged();
    int dirty = 0;
    for (int row = 0; row < kRows; ++row) {
        if (!all && !screen.dirtyRows().test(static_cast<std::size_t>(row))) continue;
        dirty |= 1 << row;
        for (int column = 0; column < screen.width(); ++column) {
            const Cell& cell = screen.cell(row + 1, column + 1);
            cells_[static_cast<std::size_t>(row * kColumns + column)] =
                packCell(cell.character, cell.foreground, cell.background, cell.blink);
        }
    }
    if (dirty != 0 || all) kova_web_present(cells_.data(), screen.width(), screen.border(), all ? -1 : dirty);
}

InputEvent BrowserDevice::waitForInput(Instant deadline) {
    for (;;) {
        ringDueBell();
        if (!input_.empty()) return input_.pop();
        if (std::exchange(wokenUp_, false)) return {};
        const Instant current = now();
        if (deadline <= current) return {};
        const Instant until = wakeUpFor(deadline);
        tellScreen();
        kova_web_wait_for_key(until == kNoDeadline ? -1.0 : millisecondsUntil(until, current));
    }
}

void BrowserDevice::pauseUntil(Instant deadline) {
    if (const Instant start = now(); start < deadline) {
        tellScreen();
        kova_web_pausing(millisecondsUntil(deadline, start));
    }
    for (Instant current = now(); current < deadline; current = now()) {
        emscripten_sleep(static_cast<unsigned>(millisecondsUntil(wakeUpFor(deadline), current)));
        ringDueBell();
    }
}

void BrowserDevice::beep() {
    const int waitingBefore = bells_.waiting();
    const bool ringsNow = bells_.request(now());
    const bool accepted = ringsNow || bells_.waiting() > waitingBefore;
    if (accepted) ++untoldBeeps_;
    kova_web_beep(accepted ? 1 : 0);
    if (ringsNow) kova_web_ring();
}

void BrowserDevice::setDescriber(Describer describer) {
    describer_ = std::move(describer);
    announcer_.reset();
    untoldBeeps_ = 0;
}

void BrowserDevice::tellScreen() {
    if (!describer_) return;
    ScreenDescription description = describer_();
    if (description == announcer_.told() && untoldBeeps_ == 0) return;
    const std::string screenText = joinedLines(description.texts());
    std::vector<std::string> change = announcer_.announce(std::move(description), now());
    if (untoldBeeps_ > 0) change.push_back(beepWords(untoldBeeps_));
    untoldBeeps_ = 0;
    const char* language = currentLanguage() == Language::English ? "en" : "es";
    kova_web_describe(screenText.c_str(), spokenText(change).c_str(), language);
}

void BrowserDevice::ringDueBell() {
    if (bells_.ringDue(now())) kova_web_ring();
}

Instant BrowserDevice::wakeUpFor(Instant deadline) const { return std::min(deadline, bells_.nextDue()); }

Instant BrowserDevice::now() const { return std::chrono::steady_clock::now(); }

double BrowserDevice::clockSeconds() const { return kova_web_clock_seconds(); }

void BrowserDevice::acceptPaste(bool accept) { input_.acceptText(accept); }

void BrowserDevice::copyText(std::string_view text) { kova_web_copy_text(std::string(text).c_str()); }

// What a wait with a deadline already past would take, without the wait.
void BrowserDevice::discardWaitingInput() {
    ringDueBell();
    while (!input_.empty()) input_.pop();
    wokenUp_ = false;
}

bool BrowserDevice::pressKey(std::string_view key, int modifiers) {
    const PcKey code = keyForBrowserKey(key, modifiers);
    if (code.empty()) return false;
    input_.push(keyEvent(code));
    return true;
}

bool BrowserDevice::pasteText(std::string_view text) {
    if (!input_.textAccepted()) return false;
    input_.startPaste();
    input_.addPasted(textForPastedText(text));
    return true;
}

bool BrowserDevice::pointer(int action, int row, int column, int button) {
    if (action < 0 || action > 2 || row < 1 || row > kRows || column < 1 || column > kColumns) return false;
    const PointerAction actions[] = {PointerAction::Press, PointerAction::Drag, PointerAction::Release};
    const PointerButton buttons[] = {PointerButton::Left, PointerButton::Middle, PointerButton::Right};
    const PointerButton pressed = button >= 0 && button <= 2 ? buttons[button] : PointerButton::Other;
    input_.push(pointerEvent(actions[action], row, column, pressed));
    return true;
}

void BrowserDevice::wakeUp() {
    wokenUp_ = true;
    kova_web_wake();
}

void BrowserDevice::programEnded(int status) {
    bells_.dropWaiting();
    input_.clear();
    kova_web_program_ended(status);
}

void BrowserDevice::waitForRestart() { kova_web_wait_for_restart(); }

}  // namespace kova
