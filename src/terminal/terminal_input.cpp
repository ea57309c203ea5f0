#include "terminal/terminal_input.h"

#include <curses.h>
#undef border  // a curses macro; TextScreen::border() is meant here
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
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

bool terminalHungUp() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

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
    paste_.end();
    queue_.acceptText(false);
}

// One item of input, waiting up to `waitMs` for it (0: only what has arrived). What was
// read ahead comes first.
std::optional<TerminalInput::RawInput> TerminalInput::readRaw(int waitMs) {
    if (!pushedBack_.empty()) {
        const RawInput input = pushedBack_.front();
        pushedBack_.pop_front();
        return input;
    }
    if (!keysTaken_) takeTerminalKeys();
    wtimeout(stdscr, waitMs);
    wint_t value = 0;
    const int result = wget_wch(stdscr, &value);
    if (result == ERR) {
        // The terminal is gone (hung up without a SIGHUP reaching us): end as for one,
        // rather than find it "ready" with nothing to read over and over.
        if (terminalHungUp()) TerminalSignals::askToEnd(SIGHUP);
        return std::nullopt;
    }
    return RawInput{result == KEY_CODE_YES, value};
}

// Inside a paste only the characters a prompt can take are kept, as text: a line break or
// another control key there was copied along, not pressed as a command.
void TerminalInput::queueKey(PcKey key) {
    paste_.endIfOverdue();
    if (!paste_.open()) {
        queue_.push(keyEvent(std::move(key)));
        return;
    }
    paste_.keepOpen();
    if (isTextKey(key)) {
        const char character = static_cast<char>(key.code());
        queue_.addPasted(std::string_view(&character, 1));
    }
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
            if (queue_.textAccepted()) paste_.start(queue_);
            return;  // without bracketed paste on, a stray mark is no key either
        case PasteMark::End: paste_.end(); return;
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
        if (next->isPcKey) {
            // No key: the library's mark of a resize, which ends the sequence too.
            takeEscapeDecoding(decodeEscape(chars, false));
            pushedBack_.push_front(*next);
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
            for (std::size_t i = decoded.length; i < chars.size(); ++i) rest.push_back({false, chars[i]});
            pushedBack_.insert(pushedBack_.begin(), rest.begin(), rest.end());
            return;
        }
    }
}

// Inside a paste the terminal library is passed by: it reads one byte per system call and
// costs microseconds a character, so that a paste of megabytes would hold the game for many
// seconds. The paste's bytes are read here in blocks up to the Esc of its end mark, which
// (like the rest of the block) goes back to the usual decoding. The library holds no bytes
// of its own: it matches no key sequences (see takeTerminalKeys). Only for UTF-8, which is
// read here; false when no paste is being read or nothing came.
bool TerminalInput::readPasteDirectly() {
    if (!paste_.open() || !unicode_ || !pushedBack_.empty()) return false;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0 || !(input.revents & POLLIN)) return false;
    char block[1 << 16];
    const ssize_t got = read(STDIN_FILENO, block, sizeof block);
    if (got <= 0) return false;  // a hang-up: the library's read finds it
    paste_.keepOpen();
    const std::string_view bytes(block, static_cast<std::size_t>(got));
    const std::size_t esc = bytes.find('\x1B');
    paste_.takeBytes(bytes.substr(0, esc), queue_);
    if (esc != std::string_view::npos) pushBackBytes(bytes.substr(esc));
    return true;
}

// Bytes read past the paste, for the usual decoding: characters as the library would give
// them (a byte that is no UTF-8 as itself).
void TerminalInput::pushBackBytes(std::string_view bytes) {
    std::deque<RawInput> rest;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = utf8Length(lead);
        const auto decoded = at + length <= bytes.size() ? decodeUtf8(bytes.substr(at, length)) : std::nullopt;
        if (decoded && decoded->size() == 1) {
            rest.push_back({false, static_cast<wint_t>(decoded->front())});
            at += length;
        } else {
            rest.push_back({false, lead});
            ++at;
        }
    }
    pushedBack_.insert(pushedBack_.begin(), rest.begin(), rest.end());
}

bool TerminalInput::readArrivedInput() {
    if (readPasteDirectly()) return true;
    const std::optional<RawInput> input = readRaw(0);
    if (!input) return false;
    // The library decodes no keys (see takeTerminalKeys); its only key code is its mark of
    // a resize, which was acted on when its signal came.
    if (input->isPcKey) return true;
    switch (input->value) {
        // The terminal is raw: ^C is ours to act on, even inside a paste, so that the
        // program can always be left.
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
