#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/input_queue.h"
#include "console/pc_key.h"
#include "terminal/key_decoding.h"
#include "terminal/paste_reader.h"

namespace kova {

class ScreenPainter;

// Terminal input turned into PC keys, text and pointer events in the input queue: the
// characters the library reads, each escape sequence after an Esc read ahead and decoded
// by one grammar (decodeEscape), pastes, mouse reports on the cells of the painted screen.
// Ctrl+C asks the program to end and Ctrl+Z to stop (TerminalSignals), even while input
// waits.
class TerminalInput {
public:
    TerminalInput(const ScreenPainter& painter, bool unicode) : painter_(painter), unicode_(unicode) {}

    // Takes one item of input that has already arrived and turns it into events (or acts
    // on it); false when there was none.
    bool readArrivedInput();

    InputQueue& queue() { return queue_; }
    // Whether a paste is being read, and until when it waits for more of it.
    bool inPaste() const { return paste_.open(); }
    Instant pasteGivenUpAt() const { return paste_.givenUpAt(); }
    void endOverduePaste() { paste_.endIfOverdue(); }
    // Bracketed paste turned off: a paste under way ends, text waiting goes.
    void stopPastes();
    // Mouse reports are taken only while asked for.
    void takeMouseReports(bool take) { mouseReports_ = take; }
    // Drops what was read ahead and not yet decoded.
    void dropReadAhead() { pushedBack_.clear(); }

private:
    // One item of input as the terminal library delivers it.
    struct RawInput {
        bool isPcKey;  // a KEY_* code rather than a character
        wint_t value;
    };

    void takeTerminalKeys();
    std::optional<RawInput> readRaw(int waitMs);
    void queueKey(PcKey key);
    void queuePointer(const MouseReport& report);
    void takeEscapeDecoding(const EscapeDecoding& decoded);
    void readAfterEsc();
    bool readPasteDirectly();
    void pushBackBytes(std::string_view bytes);

    const ScreenPainter& painter_;
    bool unicode_;
    bool mouseReports_ = false;
    InputQueue queue_;
    PasteReader paste_;
    std::deque<RawInput> pushedBack_;                // input read ahead while decoding an escape sequence
    std::map<std::u32string, PcKey> terminalKeys_;  // see takeTerminalKeys
    bool keysTaken_ = false;
};

}  // namespace kova
