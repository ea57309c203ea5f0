#include "terminal/terminal_input.h"

#include <curses.h>
#undef border  // a curses macro; TextScreen::border() is meant here
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "console/cp437.h"
#include "console/pc_keys.h"
#include "terminal/pointer_mapping.h"
#include "terminal/screen_painter.h"
#include "terminal/terminal_signals.h"

namespace kova {

namespace {

constexpr int kSequenceWaitMs = 25;  // for the rest of an escape sequence split in transit

constexpr wint_t kCtrlC = 3;
constexpr wint_t kCtrlZ = 26;
constexpr wint_t kEsc = 27;

constexpr std::size_t kReadBlock = std::size_t{1} << 16;

Instant now() { return std::chrono::steady_clock::now(); }

}  // namespace

// The keys the terminal's description names, by their sequences after the Esc, where our
// decoding reads the same extent: what the terminal says a sequence means counts over our
// reading of it (its own function keys past F12, or a key it names that the PC has not).
// Then the library's table is emptied: the library keeps the keypad mode the description
// asks for, but decodes no keys, so that one grammar reads them all.
// Done before the first read of input (readRaw), which comes after the first frame: the
// walk over the library's codes takes a millisecond or more, which the start would
// otherwise add before anything is shown.
void TerminalInput::takeTerminalKeys() {
    keysTaken_ = true;
    std::vector<int> bound;
    for (int code = KEY_MIN; code < KEY_MAX + 1024; ++code) {
        const char* name = nullptr;  // asked for only where there is a key: the search is slow
        for (int count = 0;; ++count) {
            char* sequence = keybound(code, count);
            if (!sequence) break;
            if (count == 0) {
                bound.push_back(code);
                name = keyname(code);
            }
            const std::u32string chars =
                sequence[0] == '\x1B' ? std::u32string(sequence + 1, sequence + std::strlen(sequence)) : std::u32string();
            std::free(sequence);
            if (chars.empty()) continue;
            const EscapeDecoding ours = decodeEscape(chars, false);
            if (ours.length == chars.size() && !ours.isMouseReport && ours.paste == PasteMark::None)
                terminalKeys_.emplace(chars, name ? keyForKeyName(name) : unknownKey());
        }
    }
    for (int code : bound) define_key(nullptr, code);
}

void TerminalInput::stopPastes() {
    paste_.giveUp(queue_);
    queue_.acceptText(false);
}

// What the terminal has sent is read here, in blocks, and not by the library: it would read
// it a byte per system call, and only as far as the decoding has got, so that a Ctrl+C
// behind thousands of keys typed ahead would wait for all of them. A block's Ctrl+C asks
// the program to end as soon as it is read, as the signal does; the rest of the block waits
// its turn, in order. Up to kMostReadAhead bytes wait so; further input waits in the
// terminal. False when nothing came within `waitMs` (0: only what has arrived).
bool TerminalInput::readAhead(int waitMs) {
    if (readAheadAt_ == readAhead_.size() || readAheadAt_ >= kReadBlock) {
        readAhead_.erase(0, readAheadAt_);
        readAheadAt_ = 0;
    }
    const std::size_t waiting = readAhead_.size() - readAheadAt_;
    if (waiting >= kMostReadAhead) return false;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, waitMs) <= 0) return false;
    char block[kReadBlock];
    const ssize_t got = (input.revents & POLLIN) ? ::read(STDIN_FILENO, block, std::min(kReadBlock, kMostReadAhead - waiting)) : 0;
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    if (got <= 0) {
        // The terminal is gone (hung up without a SIGHUP reaching us): end as for one,
        // rather than find it "ready" with nothing to read over and over.
        TerminalSignals::askToEnd(SIGHUP);
        return false;
    }
    if (std::memchr(block, static_cast<int>(kCtrlC), static_cast<std::size_t>(got))) TerminalSignals::askToEnd(SIGINT);
    readAhead_.append(block, static_cast<std::size_t>(got));
    return true;
}

// The next character of the bytes read ahead, in the locale's character set as the library
// would read it: a byte that starts none is dropped, as it drops it, and a character that
// its bytes so far only begin waits for the rest.
std::optional<TerminalInput::RawInput> TerminalInput::takeReadAhead() {
    while (readAheadAt_ < readAhead_.size()) {
        std::mbstate_t state{};
        wchar_t character = 0;
        const std::size_t length =
            std::mbrtowc(&character, readAhead_.data() + readAheadAt_, readAhead_.size() - readAheadAt_, &state);
        if (length == static_cast<std::size_t>(-2)) return std::nullopt;
        if (length == static_cast<std::size_t>(-1)) {
            ++readAheadAt_;
            continue;
        }
        readAheadAt_ += std::max<std::size_t>(length, 1);  // 0: a NUL byte
        return RawInput{static_cast<wint_t>(character)};
    }
    return std::nullopt;
}

void TerminalInput::endOverduePaste() { paste_.endIfOverdue(queue_, now()); }

// One item of input, waiting up to `waitMs` for it (0: only what has arrived). What was
// pushed back comes first.
std::optional<TerminalInput::RawInput> TerminalInput::readRaw(int waitMs) {
    if (!pushedBack_.empty()) {
        const RawInput input = pushedBack_.front();
        pushedBack_.pop_front();
        return input;
    }
    if (!keysTaken_) takeTerminalKeys();
    if (std::optional<RawInput> input = takeReadAhead()) return input;
    if (!readAhead(waitMs)) return std::nullopt;
    return takeReadAhead();
}

// Inside a paste the paste reader settles what a key is: pasted text, or typed after all.
void TerminalInput::queueKey(PcKey key) {
    endOverduePaste();
    if (!paste_.open()) {
        queue_.push(keyEvent(key));
        return;
    }
    paste_.keepOpen(now());
    paste_.takeKey(key, queue_);
}

// A mouse report, as a pointer event on the PC cell under it. Reports are taken only while
// asked for and not inside a paste; the others, and those off the screen, are inert.
void TerminalInput::queuePointer(const MouseReport& report) {
    if (!mouseReports_ || paste_.open()) return;
    const bool pressed = report.action == PointerAction::Press;
    const auto cell = pcCellAt(LINES, COLS, painter_.width(), report.y, report.x, !pressed);
    if (cell) queue_.push(pointerEvent(report.action, cell->row, cell->column, report.button));
}

void TerminalInput::takeEscapeDecoding(const EscapeDecoding& decoded) {
    if (decoded.isMouseReport) {
        if (decoded.mouse) queuePointer(*decoded.mouse);
        return;
    }
    switch (decoded.paste) {
        case PasteMark::Start:
            if (queue_.textAccepted()) paste_.start(queue_, now());
            return;  // without bracketed paste on, a stray mark is no key either
        case PasteMark::End: paste_.end(queue_); return;
        case PasteMark::None: queueKey(decoded.key); return;
    }
}

// An Esc came: a lone Esc (once nothing more has come for the escape delay, which the
// library keeps: ESCDELAY), Alt with a key, or an escape sequence: a key, a paste mark or
// a mouse report.
void TerminalInput::readAfterEsc() {
    std::u32string chars;
    for (;;) {
        const std::optional<RawInput> next = readRaw(chars.empty() ? get_escdelay() : kSequenceWaitMs);
        if (!next) {
            takeEscapeDecoding(decodeEscape(chars, false));
            return;
        }
        chars += static_cast<char32_t>(next->value);
        EscapeDecoding decoded = decodeEscape(chars, true);
        if (decoded.complete) {
            if (!decoded.isMouseReport && decoded.paste == PasteMark::None) {
                const auto named = terminalKeys_.find(chars.substr(0, decoded.length));
                if (named != terminalKeys_.end()) decoded.key = named->second;
            }
            takeEscapeDecoding(decoded);
            std::deque<RawInput> rest;
            for (std::size_t i = decoded.length; i < chars.size(); ++i) rest.push_back({chars[i]});
            pushedBack_.insert(pushedBack_.begin(), rest.begin(), rest.end());
            return;
        }
    }
}

// Inside a paste the bytes read ahead are taken a block at a time, not a character at a
// time, so that a paste of megabytes does not hold the game: up to the Esc of its end mark,
// which (like the rest of the block) is left to the usual decoding. Only for UTF-8, which
// the paste reader reads; false when no paste is being read or nothing came.
bool TerminalInput::readPasteDirectly() {
    if (!paste_.open() || !unicode_ || !pushedBack_.empty()) return false;
    if (readAheadAt_ == readAhead_.size() && !readAhead(0)) return false;
    const std::string_view bytes = std::string_view(readAhead_).substr(readAheadAt_);
    const std::size_t taken = std::min(bytes.find('\x1B'), bytes.size());
    if (taken == 0) return false;
    paste_.keepOpen(now());
    paste_.takeBytes(bytes.substr(0, taken), queue_);
    readAheadAt_ += taken;
    return true;
}

bool TerminalInput::readArrivedInput() {
    if (readPasteDirectly()) return true;
    const std::optional<RawInput> input = readRaw(0);
    if (!input) return false;
    switch (input->value) {
        // The terminal is raw: ^C is ours to act on, even inside a paste, so that the
        // program can always be left (it acts as soon as it is read ahead).
        case kCtrlC: TerminalSignals::askToEnd(SIGINT); break;
        case kCtrlZ:
            // As kill -TSTP; nothing where stops are ignored.
            if (!paste_.open()) raise(SIGTSTP);
            break;
        case kEsc: readAfterEsc(); break;
        default: queueKey(keyForCharacter(static_cast<char32_t>(input->value))); break;
    }
    return true;
}

}  // namespace kova
