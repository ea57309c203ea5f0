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
// bytes the terminal sends, read in blocks (the library reads none), each escape sequence
// after an Esc decoded by one grammar (decodeEscape), pastes, mouse reports on the cells of
// the painted screen. Ctrl+C asks the program to end as soon as it has been read, however
// much input waits before it, and Ctrl+Z to stop (TerminalSignals) in its turn.
class TerminalInput {
public:
    TerminalInput(const ScreenPainter& painter, bool unicode) : painter_(painter), unicode_(unicode) {}

    // Takes one item of input that has already arrived and turns it into events (or acts
    // on it); false when there was none.
    bool readArrivedInput();
    // Reads what has arrived without decoding it yet, so that a Ctrl+C in it acts now.
    void readArrivedAhead() { readAhead(0); }

    InputQueue& queue() { return queue_; }
    // Whether a paste is being read, and until when it waits for more of it.
    bool inPaste() const { return paste_.open(); }
    Instant pasteGivenUpAt() const { return paste_.givenUpAt(); }
    // A paste whose end mark is overdue is given up.
    void endOverduePaste();
    // Bracketed paste turned off: a paste under way is given up, text waiting goes.
    void stopPastes();
    // Mouse reports are taken only while asked for.
    void takeMouseReports(bool take) { mouseReports_ = take; }
    // Drops what was read ahead and not yet decoded.
    void dropReadAhead() {
        pushedBack_.clear();
        readAhead_.clear();
        readAheadAt_ = 0;
    }

private:
    // One character of input.
    struct RawInput {
        wint_t value;
    };

    void takeTerminalKeys();
    static constexpr std::size_t kMostReadAhead = std::size_t{1} << 20;

    bool readAhead(int waitMs);
    std::optional<RawInput> takeReadAhead();
    std::optional<RawInput> readRaw(int waitMs);
    void queueKey(PcKey key);
    void queuePointer(const MouseReport& report);
    void takeEscapeDecoding(const EscapeDecoding& decoded);
    void readAfterEsc();
    bool readPasteDirectly();

    const ScreenPainter& painter_;
    bool unicode_;
    bool mouseReports_ = false;
    InputQueue queue_;
    PasteReader paste_;
    std::string readAhead_;                          // bytes read from the terminal, from readAheadAt_ on not yet decoded
    std::size_t readAheadAt_ = 0;
    std::deque<RawInput> pushedBack_;                // characters read past an escape sequence
    std::map<std::u32string, PcKey> terminalKeys_;  // see takeTerminalKeys
    bool keysTaken_ = false;
};

}  // namespace kova
