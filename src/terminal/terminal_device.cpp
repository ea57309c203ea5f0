// The terminal device on ncursesw: the PC screen centred in the terminal, keys decoded
// into PC key texts, the bell, the wall clock.
#include "terminal/terminal_device.h"

#include <curses.h>
#undef border  // a curses macro; TextScreen::border() is meant here
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>

#include "console/bell_queue.h"
#include "console/cp437.h"
#include "console/pc_keys.h"
#include "terminal/display_mapping.h"
#include "terminal/key_decoding.h"
#include "terminal/pointer_mapping.h"
#include "terminal/terminal_type.h"
#include "console/text_screen.h"

namespace kova {

namespace {

using Clock = std::chrono::steady_clock;

// Set by the signal handlers, acted on by the device between waits. Each handler also
// writes a byte to the wake-up pipe, which the device's one blocking poll watches, so a
// signal that comes just before the wait still ends it at once.
volatile sig_atomic_t gEndSignal = 0;
volatile sig_atomic_t gResumed = 0;
volatile sig_atomic_t gResized = 0;
int gWakeUpWrite = -1;
// The library's stop handler (it gives the terminal back, stops, and takes it again), which
// ours wraps, and the terminal modes ours turns off meanwhile: the shell must not inherit them.
void (*gLibraryStop)(int) = nullptr;
volatile sig_atomic_t gBracketedPasteOn = 0;
volatile sig_atomic_t gMouseReportsOn = 0;

void wakeUp() {
    const int savedErrno = errno;
    const char byte = 0;
    if (gWakeUpWrite >= 0 && write(gWakeUpWrite, &byte, 1) < 0) {
        // The pipe is full: a wake-up is waiting already.
    }
    errno = savedErrno;
}

extern "C" void onEndSignal(int signalNumber) {
    gEndSignal = signalNumber;
    wakeUp();
}
extern "C" void onContinue(int) {
    gResumed = 1;
    wakeUp();
}
void writeControl(const char* sequence) {
    if (write(STDOUT_FILENO, sequence, std::strlen(sequence)) < 0) {
        // A terminal that takes no output now will not take a retry either.
    }
}

void writeTerminalModes(bool on);

// Ctrl+Z and kill -TSTP alike: the modes off before the library's handler stops the
// program, on again once it has been resumed and has taken the terminal back.
extern "C" void onStop(int signalNumber) {
    const int savedErrno = errno;
    writeTerminalModes(false);
    if (gLibraryStop) gLibraryStop(signalNumber);
    writeTerminalModes(true);
    errno = savedErrno;
}

extern "C" void onResize(int) {
    gResized = 1;
    wakeUp();
}

// The signals that end the program (with the terminal restored and status 128 + signal).
constexpr std::array<int, 4> kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

constexpr int kSequenceWaitMs = 25;    // for the rest of an escape sequence split in transit
constexpr int kEscDelayMs = 25;        // how long a lone Esc waits to be told from a sequence
// A paste whose end mark never comes (a broken terminal, stray bytes) ends once its input
// has been quiet this long, so that Enter and Esc work again.
constexpr auto kPasteQuiet = std::chrono::milliseconds(500);

// Input waits in a bounded queue, as on the PC, whose keyboard buffer drops keys once it is
// full: input that comes during the title (which drops it all at its end) or a flood of
// it cannot grow the program without end. Far more than a player types ahead.
constexpr std::size_t kMostWaitingEvents = 1024;
// A paste is kept up to this many characters, far more than a prompt takes; the rest is
// read and dropped as it comes, so that the keys after it are answered at once.
constexpr std::size_t kMostPastedCharacters = 256;

constexpr const char* kBracketedPasteOn = "\033[?2004h";
constexpr const char* kBracketedPasteOff = "\033[?2004l";
// Mouse reports: button presses, releases and motion while a button is down (1002), in
// the SGR encoding (1006), which has no limit on the coordinates and says which button
// came up. A terminal without 1006 sends the legacy encoding, which is read too.
constexpr const char* kMouseReportsOn = "\033[?1002h\033[?1006h";
constexpr const char* kMouseReportsOff = "\033[?1006l\033[?1002l";

constexpr wint_t kCtrlC = 3;
constexpr wint_t kCtrlZ = 26;
constexpr wint_t kEsc = 27;

// The colour set-ups, best first.
enum class ColourMode {
    Full,       // 16 foregrounds x 8 backgrounds and 16 borders, each its own pair
    Eight,      // 8 x 8 pairs; bright foregrounds as bold
    Monochrome  // attributes only
};

constexpr int kFullPairs = 1 + 16 * 8 + 16;  // pair 0, the cells, the borders

// The length of the UTF-8 character that `lead` starts, as its high bits give it; 1 for a
// byte that starts none.
std::size_t utf8Length(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

// One item of input as the terminal library delivers it.
struct RawInput {
    bool isKeyCode;  // a KEY_* code rather than a character
    wint_t value;
};

// Escape sequences that some terminals send although their description lists another
// form (normal against application cursor mode, VT220 against xterm Home/End).
struct AlternateKey {
    const char* sequence;
    int code;
};
const AlternateKey kAlternateKeys[] = {
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},     {"\033[C", KEY_RIGHT},     {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},     {"\033OC", KEY_RIGHT},     {"\033OD", KEY_LEFT},
    {"\033[H", KEY_HOME},   {"\033[F", KEY_END},      {"\033OH", KEY_HOME},      {"\033OF", KEY_END},
    {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},     {"\033[7~", KEY_HOME},     {"\033[8~", KEY_END},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},      {"\033[5~", KEY_PPAGE},    {"\033[6~", KEY_NPAGE},
    {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},     {"\033OR", KEY_F(3)},      {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)},   {"\033[13~", KEY_F(3)},    {"\033[14~", KEY_F(4)},
    {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},   {"\033[18~", KEY_F(7)},    {"\033[19~", KEY_F(8)},
    {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)},  {"\033[23~", KEY_F(11)},   {"\033[24~", KEY_F(12)},
    {"\033OM", KEY_ENTER},
};

chtype lineCharacter(LineGlyph glyph) {
    switch (glyph) {
        case LineGlyph::HLine: return ACS_HLINE;
        case LineGlyph::VLine: return ACS_VLINE;
        case LineGlyph::UpperLeft: return ACS_ULCORNER;
        case LineGlyph::UpperRight: return ACS_URCORNER;
        case LineGlyph::LowerLeft: return ACS_LLCORNER;
        case LineGlyph::LowerRight: return ACS_LRCORNER;
        case LineGlyph::LeftTee: return ACS_LTEE;
        case LineGlyph::RightTee: return ACS_RTEE;
        case LineGlyph::TopTee: return ACS_TTEE;
        case LineGlyph::BottomTee: return ACS_BTEE;
        case LineGlyph::Cross: return ACS_PLUS;
        case LineGlyph::Block: return ACS_BLOCK;
        case LineGlyph::Board: return ACS_CKBOARD;
        case LineGlyph::Bullet: return ACS_BULLET;
        case LineGlyph::Degree: return ACS_DEGREE;
        case LineGlyph::PlusMinus: return ACS_PLMINUS;
        case LineGlyph::LessEqual: return ACS_LEQUAL;
        case LineGlyph::GreaterEqual: return ACS_GEQUAL;
        case LineGlyph::Pi: return ACS_PI;
        case LineGlyph::Sterling: return ACS_STERLING;
        case LineGlyph::Diamond: return ACS_DIAMOND;
        case LineGlyph::UpArrow: return ACS_UARROW;
        case LineGlyph::DownArrow: return ACS_DARROW;
        case LineGlyph::LeftArrow: return ACS_LARROW;
        case LineGlyph::RightArrow: return ACS_RARROW;
        case LineGlyph::None: break;
    }
    return ' ';
}

bool terminalHungUp() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Async-signal-safe: only write() and the flags.
void writeTerminalModes(bool on) {
    if (gMouseReportsOn) writeControl(on ? kMouseReportsOn : kMouseReportsOff);
    if (gBracketedPasteOn) writeControl(on ? kBracketedPasteOn : kBracketedPasteOff);
}

// The device that atexit restores the terminal for, when the program ends another way.
TerminalDevice* gOpenDevice = nullptr;
void closeOpenDevice() {
    if (gOpenDevice) gOpenDevice->close();
}

}  // namespace

struct TerminalDevice::Impl {
    SCREEN* screen = nullptr;
    bool active = false;
    bool unicode = true;
    bool protectBlanks = false;  // see terminalClearsWithBackground
    ColourMode colourMode = ColourMode::Monochrome;
    int colours = 0;
    std::array<struct sigaction, kEndSignals.size()> previousEndActions{};
    struct sigaction previousContinueAction{};
    struct sigaction previousResizeAction{};
    struct sigaction previousStopAction{};
    bool stopWrapped = false;

    // What the screen model showed at the last present, to repaint from after a resize.
    std::array<std::array<Cell, kMaxColumns>, kScreenRows> cells{};
    int width = 80;
    int border = 0;
    bool haveModel = false;
    bool repaintAll = true;

    std::deque<RawInput> pushedBack;  // input read ahead while decoding an escape sequence
    std::deque<InputEvent> events;    // decoded input not yet delivered

    BellQueue bells;

    int wakeUpRead = -1;          // the read end of the signal handlers' wake-up pipe
    // Ends a timed wait. The kernel lets a poll's own timeout run late by a thousandth of
    // it (3 ms on the title's hold); a timer keeps to the task's 50 us slack.
    int timer = -1;
    bool pasteAccepted = false;   // bracketed paste is on
    bool mouseReports = false;    // mouse reports are on
    bool inPaste = false;         // between a paste's start and end marks
    std::size_t pasted = 0;       // characters of the paste kept so far
    std::string pastedPart;       // the start of a pasted character cut short by a read
    Instant pasteQuietUntil{};    // see kPasteQuiet

    // --- set-up ----------------------------------------------------------------------

    bool openWaitHandles() {
        int ends[2];
        if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return false;
        wakeUpRead = ends[0];
        gWakeUpWrite = ends[1];
        // steady_clock is CLOCK_MONOTONIC, so its instants are the timer's absolute times.
        timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (timer >= 0) return true;
        closeWaitHandles();
        return false;
    }

    void closeWaitHandles() {
        for (int* handle : {&wakeUpRead, &gWakeUpWrite, &timer}) {
            if (*handle >= 0) ::close(*handle);
            *handle = -1;
        }
    }

    void drainWakeUpPipe() const {
        char bytes[64];
        while (read(wakeUpRead, bytes, sizeof bytes) > 0) {
        }
    }

    void installSignalHandlers() {
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kEndSignals.size(); ++i) sigaction(kEndSignals[i], &action, &previousEndActions[i]);
        action.sa_handler = onContinue;
        sigaction(SIGCONT, &action, &previousContinueAction);
        // Resizes are ours too (see fitToWindow): with a handler in place the library
        // installs none of its own, so it never reads the window size by itself.
        action.sa_handler = onResize;
        sigaction(SIGWINCH, &action, &previousResizeAction);
    }

    // The library installs a stop handler where SIGTSTP was at its default; ours wraps it
    // (see onStop). Where it installed none, the program is not stopped at all.
    void wrapStopHandler() {
        struct sigaction library {};
        sigaction(SIGTSTP, nullptr, &library);
        if ((library.sa_flags & SA_SIGINFO) || library.sa_handler == SIG_DFL || library.sa_handler == SIG_IGN) return;
        previousStopAction = library;
        gLibraryStop = library.sa_handler;
        struct sigaction action = library;
        action.sa_handler = onStop;
        sigaction(SIGTSTP, &action, nullptr);
        stopWrapped = true;
    }

    void restoreSignalHandlers() {
        for (std::size_t i = 0; i < kEndSignals.size(); ++i) sigaction(kEndSignals[i], &previousEndActions[i], nullptr);
        sigaction(SIGCONT, &previousContinueAction, nullptr);
        if (stopWrapped) sigaction(SIGTSTP, &previousStopAction, nullptr);
        stopWrapped = false;
        gLibraryStop = nullptr;
        sigaction(SIGWINCH, &previousResizeAction, nullptr);
    }

    // NO_COLOR (set and not empty) asks for no colours: the look of a terminal without any.
    static bool coloursRefused() {
        const char* noColour = std::getenv("NO_COLOR");
        return noColour && *noColour;
    }

    void setUpColours() {
        if (coloursRefused() || !has_colors() || start_color() == ERR) return;
        colours = COLORS;
        if (COLORS >= 16 && COLOR_PAIRS >= kFullPairs) {
            colourMode = ColourMode::Full;
            for (int fg = 0; fg < 16; ++fg)
                for (int bg = 0; bg < 8; ++bg)
                    init_extended_pair(pairFor(fg, bg), terminalColour(fg, colours), terminalColour(bg, colours));
            for (int b = 0; b < 16; ++b) init_extended_pair(borderPair(b), terminalColour(0, colours), terminalColour(b, colours));
        } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
            colourMode = ColourMode::Eight;
            for (int fg = 0; fg < 8; ++fg)
                for (int bg = 0; bg < 8; ++bg)
                    if (pairFor(fg, bg) != 0) init_pair(static_cast<short>(pairFor(fg, bg)), static_cast<short>(terminalColour(fg, 8)),
                                                        static_cast<short>(terminalColour(bg, 8)));
        }
    }

    // Common alternate forms of the cursor and editing keys, where the terminal's
    // description does not already claim the sequence.
    static void defineAlternateKeys() {
        for (const AlternateKey& key : kAlternateKeys)
            if (key_defined(key.sequence) <= 0) define_key(key.sequence, key.code);
    }

    // --- colours and glyphs ----------------------------------------------------------

    // The pair of a foreground 0..15 on a background 0..7.
    int pairFor(int fg, int bg) const {
        if (colourMode == ColourMode::Full) return 1 + fg * 8 + bg;
        // 8 x 8: light grey on black is pair 0, which the library fixes as exactly that.
        const int pair = (fg & 7) * 8 + bg;
        return pair == 7 * 8 ? 0 : pair == 0 ? 7 * 8 : pair;
    }
    static int borderPair(int border) { return 1 + 16 * 8 + border; }

    struct Look {
        attr_t attributes;
        int pair;
    };

    Look lookOf(int fg, int bg, bool blink) const {
        attr_t attributes = blink ? A_BLINK : A_NORMAL;
        switch (colourMode) {
            case ColourMode::Full: return {attributes, pairFor(fg, bg)};
            case ColourMode::Eight:
                if (fg >= 8) attributes |= A_BOLD;
                return {attributes, pairFor(fg, bg)};
            case ColourMode::Monochrome: {
                const MonochromeLook mono = monochromeLook(fg, bg);
                if (mono.bold) attributes |= A_BOLD;
                if (mono.underline) attributes |= A_UNDERLINE;
                if (mono.reverse) attributes |= A_REVERSE;
                return {attributes, 0};
            }
        }
        return {attributes, 0};
    }

    Look borderLook() const {
        if (colourMode == ColourMode::Full) return {A_NORMAL, borderPair(border)};
        return lookOf(0, border & 7, false);
    }

    // Puts one code page 437 character at terminal cell (y, x).
    void put(int y, int x, unsigned char character, Look look) const {
        if (protectBlanks) look.attributes |= A_PROTECT;
        if (unicode) {
            const wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(character)), L'\0'};
            cchar_t glyph;
            setcchar(&glyph, text, look.attributes, static_cast<short>(look.pair), nullptr);
            mvwadd_wch(stdscr, y, x, &glyph);
        } else {
            const NarrowGlyph narrow = narrowGlyph(character);
            chtype shown = static_cast<unsigned char>(narrow.ascii);
            if (narrow.line != LineGlyph::None) shown = lineCharacter(narrow.line);
            mvwaddch(stdscr, y, x, shown | look.attributes | COLOR_PAIR(look.pair));
        }
    }

    // --- window size -----------------------------------------------------------------

    // Gives the library the window's size, bounded (boundedTerminalSize): a larger window
    // counts as that big, the screen centred in its top-left part. The library would
    // otherwise allocate for every cell of it, and overflow past 32767 rows or columns.
    static void fitToWindow() {
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
        const TerminalSize bounded = boundedTerminalSize(size.ws_row, size.ws_col);
        if (bounded.rows != LINES || bounded.columns != COLS) resizeterm(bounded.rows, bounded.columns);
    }

    // Starts the library on the terminal. For a window past the bound it is told the
    // bounded size (through LINES and COLUMNS, which it prefers to the window's size), so
    // that it never allocates for the whole window; the user's own values are restored.
    static SCREEN* takeTerminal() {
        winsize size{};
        const bool tooBig = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
                            boundedTerminalSize(size.ws_row, size.ws_col) != TerminalSize{size.ws_row, size.ws_col};
        if (!tooBig) return newterm(nullptr, stdout, stdin);
        const TerminalSize bounded = boundedTerminalSize(size.ws_row, size.ws_col);
        const std::optional<std::string> lines = environmentValue("LINES"), columns = environmentValue("COLUMNS");
        setenv("LINES", std::to_string(bounded.rows).c_str(), 1);
        setenv("COLUMNS", std::to_string(bounded.columns).c_str(), 1);
        SCREEN* screen = newterm(nullptr, stdout, stdin);
        restoreEnvironment("LINES", lines);
        restoreEnvironment("COLUMNS", columns);
        return screen;
    }
    static std::optional<std::string> environmentValue(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restoreEnvironment(const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }

    // While the window is too small for the screen, the notice stands in for it, and no
    // input may act on what the player cannot see: what comes meanwhile, and what was still
    // waiting when the window shrank, is dropped. Ctrl+C and Ctrl+Z are acted on as read.
    static bool noticeShown() { return !terminalFitsScreen(LINES, COLS); }
    void dropInputWhileHidden() {
        if (noticeShown()) events.clear();
    }

    // --- painting --------------------------------------------------------------------

    void paintRow(int row) const {
        const ScreenPlacement at = screenPlacement(LINES, COLS);
        const int y = at.top + row - 1;
        for (int column = 1; column <= width; ++column) {
            const Cell& cell = cells[row - 1][column - 1];
            const Look look = lookOf(cell.foreground, cell.background, cell.blink);
            if (width == kMaxColumns) {
                put(y, at.left + column - 1, cell.character, look);
            } else {
                const WideCell halves = wideCell(cell.character);
                put(y, at.left + 2 * (column - 1), halves.left, look);
                put(y, at.left + 2 * (column - 1) + 1, halves.right, look);
            }
        }
    }

    void paintBorder() const {
        const ScreenPlacement at = screenPlacement(LINES, COLS);
        const Look look = borderLook();
        for (int y = 0; y < LINES; ++y)
            for (int x = 0; x < COLS; ++x) {
                const bool inside = y >= at.top && y < at.top + kTerminalRowsNeeded && x >= at.left &&
                                    x < at.left + kTerminalColumnsNeeded;
                if (!inside) put(y, x, ' ', look);
            }
    }

    void paintNotice() const {
        const Look look = lookOf(7, 0, false);
        for (int y = 0; y < LINES; ++y)
            for (int x = 0; x < COLS; ++x) put(y, x, ' ', look);
        const auto lines = wrapWords(tooSmallNotice(unicode), COLS);
        const int first = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
        wattr_set(stdscr, look.attributes, static_cast<short>(look.pair), nullptr);
        for (std::size_t i = 0; i < lines.size() && first + static_cast<int>(i) < LINES; ++i) {
            const std::wstring line(lines[i].begin(), lines[i].end());
            const int x = std::max(0, (COLS - static_cast<int>(line.size())) / 2);
            mvwaddnwstr(stdscr, first + static_cast<int>(i), x, line.c_str(), static_cast<int>(line.size()));
        }
    }

    void paintEverything() const {
        if (!terminalFitsScreen(LINES, COLS)) {
            paintNotice();
            return;
        }
        paintBorder();
        for (int row = 1; row <= kScreenRows; ++row) paintRow(row);
    }

    static void flush() {
        wnoutrefresh(stdscr);
        doupdate();
    }

    // After a resize or a resume the terminal may show anything: clear and repaint it all.
    void repaintFromScratch() {
        clearok(curscr, TRUE);
        repaintAll = true;
        if (!haveModel) return;
        paintEverything();
        repaintAll = false;
        flush();
    }

    // --- bells -----------------------------------------------------------------------

    void ringDueBell() {
        if (bells.ringDue(Clock::now())) ::beep();
    }

    // --- input -----------------------------------------------------------------------

    // One item of input, waiting up to `waitMs` for it (0: only what has arrived). The
    // library may hold bytes that the terminal sent already (the rest of a sequence it could
    // not match), so this is asked before any wait on the terminal itself.
    std::optional<RawInput> readRaw(int waitMs) {
        if (!pushedBack.empty()) {
            const RawInput input = pushedBack.front();
            pushedBack.pop_front();
            return input;
        }
        wtimeout(stdscr, waitMs);
        wint_t value = 0;
        const int result = wget_wch(stdscr, &value);
        if (result == ERR) {
            // The terminal is gone (hung up without a SIGHUP reaching us): end as for one,
            // rather than find it "ready" with nothing to read over and over.
            if (terminalHungUp()) gEndSignal = SIGHUP;
            return std::nullopt;
        }
        return RawInput{result == KEY_CODE_YES, value};
    }

    static PcKey keyForCode(wint_t code) {
        const char* name = keyname(static_cast<int>(code));
        return name ? keyForKeyName(name) : unknownKey();
    }

    // Queues a decoded key. Inside a paste only the characters a prompt can take are kept,
    // as text: a line break or another control key there was copied along, not pressed as
    // a command.
    void queueKey(PcKey key) {
        if (!inPaste) {
            queueEvent(keyEvent(std::move(key)));
            return;
        }
        pasteQuietUntil = Clock::now() + kPasteQuiet;
        if (isTextKey(key)) queuePastedCharacter(static_cast<char>(key.code()));
    }

    void queueEvent(InputEvent event) {
        if (events.size() < kMostWaitingEvents) events.push_back(std::move(event));
    }

    // A paste's characters gather in one text event while it is the last input waiting.
    void queuePastedCharacter(char character) {
        if (pasted >= kMostPastedCharacters) return;
        ++pasted;
        if (events.empty() || events.back().kind != InputKind::Text) {
            queueEvent(textEvent({}));
            if (events.back().kind != InputKind::Text) return;  // the queue is full
        }
        events.back().text += character;
    }

    // A mouse report, as a pointer event on the PC cell under it. Reports are taken only
    // while asked for and not inside a paste; the others, and those off the screen, are inert.
    void queuePointer(const MouseReport& report) {
        if (!mouseReports || inPaste) return;
        const bool pressed = report.action == PointerAction::Press;
        const auto cell = pcCellAt(LINES, COLS, width, report.y, report.x, !pressed);
        if (cell) queueEvent(pointerEvent(report.action, cell->row, cell->column, report.button));
    }

    void takeEscapeDecoding(const EscapeDecoding& decoded) {
        if (decoded.isMouseReport) {
            if (decoded.mouse) queuePointer(*decoded.mouse);
            return;
        }
        switch (decoded.paste) {
            case PasteMark::Start:
                if (pasteAccepted) {
                    inPaste = true;
                    pasted = 0;
                    pastedPart.clear();
                    pasteQuietUntil = Clock::now() + kPasteQuiet;
                }
                return;  // without bracketed paste on, a stray mark is no key either
            case PasteMark::End: inPaste = false; return;
            case PasteMark::None: queueKey(decoded.key); return;
        }
    }

    // An Esc came: a lone Esc (the library has already waited for more), or what the
    // library could not decode after it: Alt with a key, or an escape sequence.
    void readAfterEsc() {
        std::u32string chars;
        for (;;) {
            const std::optional<RawInput> next = readRaw(chars.empty() ? 0 : kSequenceWaitMs);
            if (!next) {
                takeEscapeDecoding(decodeEscape(chars, false));
                return;
            }
            if (next->isKeyCode) {
                // A key the library decoded after the Esc (Esc, then an arrow typed at
                // once) is a key of its own.
                takeEscapeDecoding(decodeEscape(chars, false));
                pushedBack.push_front(*next);
                return;
            }
            chars += static_cast<char32_t>(next->value);
            const EscapeDecoding decoded = decodeEscape(chars, true);
            if (decoded.complete) {
                takeEscapeDecoding(decoded);
                std::deque<RawInput> rest;
                for (std::size_t i = decoded.length; i < chars.size(); ++i) rest.push_back({false, chars[i]});
                pushedBack.insert(pushedBack.begin(), rest.begin(), rest.end());
                return;
            }
        }
    }

    // Inside a paste the terminal library is passed by: it reads one byte per system call
    // and costs microseconds a character, so that a paste of megabytes would hold the game
    // for many seconds. The paste's bytes are read here in blocks up to the Esc of its end
    // mark, which (like the rest of the block) goes back to the usual decoding. The library
    // holds no bytes of its own then: it keeps some only while it matches a key sequence,
    // and the start mark has ended that. Only for UTF-8, which is read here; false when no
    // paste is being read or nothing came.
    bool readPasteDirectly() {
        if (!inPaste || !unicode || !pushedBack.empty()) return false;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 0) <= 0 || !(input.revents & POLLIN)) return false;
        char block[1 << 16];
        const ssize_t got = read(STDIN_FILENO, block, sizeof block);
        if (got <= 0) return false;  // a hang-up: the library's read finds it
        pasteQuietUntil = Clock::now() + kPasteQuiet;
        const std::string_view bytes(block, static_cast<std::size_t>(got));
        const std::size_t esc = bytes.find('\x1B');
        takePastedBytes(bytes.substr(0, esc));
        if (esc != std::string_view::npos) pushBackBytes(bytes.substr(esc));
        return true;
    }

    // Pasted bytes, UTF-8: the characters a prompt can take are kept, up to the paste's
    // limit; a character split between two blocks waits for its end. Ctrl+C still ends the
    // program, as it does everywhere.
    void takePastedBytes(std::string_view bytes) {
        if (bytes.find('\x03') != std::string_view::npos) gEndSignal = SIGINT;
        if (pasted >= kMostPastedCharacters) return;
        pastedPart.append(bytes.substr(0, kMostPastedCharacters * 4));
        std::size_t whole = pastedPart.size();
        // Back off to the start of a character cut short at the end.
        for (std::size_t back = 1; back <= 3 && back <= pastedPart.size(); ++back) {
            const auto byte = static_cast<unsigned char>(pastedPart[pastedPart.size() - back]);
            if ((byte & 0xC0) == 0x80) continue;
            const std::size_t length = utf8Length(byte);
            if (length > back) whole = pastedPart.size() - back;
            break;
        }
        const std::string characters = textCharacters(decodeUtf8(std::string_view(pastedPart).substr(0, whole))
                                                          .value_or(std::u32string()));
        pastedPart.erase(0, whole);
        for (char character : characters) queuePastedCharacter(character);
    }

    // Bytes read past the paste, for the usual decoding: characters as the library would
    // give them (a byte that is no UTF-8 as itself).
    void pushBackBytes(std::string_view bytes) {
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
        pushedBack.insert(pushedBack.begin(), rest.begin(), rest.end());
    }

    // Takes one item of input that has already arrived and turns it into keys (or acts on
    // it); false when there was none.
    bool readArrivedInput() {
        if (readPasteDirectly()) return true;
        const std::optional<RawInput> input = readRaw(0);
        if (!input) return false;
        if (input->isKeyCode) {
            // A resize was acted on when its signal came (serviceSignals); the library's own
            // mark of it is no key.
            if (input->value != KEY_RESIZE) queueKey(keyForCode(input->value));
            return true;
        }
        switch (input->value) {
            // The terminal is raw: ^C is ours to act on, even inside a paste, so that the
            // program can always be left.
            case kCtrlC: gEndSignal = SIGINT; break;
            case kCtrlZ:
                if (!inPaste) suspend();
                break;
            case kEsc: readAfterEsc(); break;
            default: queueKey(keyForCharacter(static_cast<char32_t>(input->value))); break;
        }
        return true;
    }

    // Ctrl+Z: as kill -TSTP (see onStop).
    static void suspend() {
        flush();
        raise(SIGTSTP);
    }

    // Reads the input that has arrived, acting on signals and ringing a bell that fell due
    // meanwhile: all of it, or (`untilAKey`) only until a key is waiting, so that a key is
    // delivered without another look at the terminal. Ends the program for an end signal
    // (does not return then).
    // Reading stops at `until` too, so that a flood of input cannot hold up a pause.
    void takeArrivedInput(TerminalDevice& device, bool untilAKey, Instant until = kNoDeadline) {
        for (;;) {
            device.serviceSignals();
            ringDueBell();
            if ((untilAKey && !events.empty()) || (until != kNoDeadline && Clock::now() >= until) ||
                !readArrivedInput())
                break;
            dropInputWhileHidden();
        }
        device.serviceSignals();
        dropInputWhileHidden();
        if (inPaste && Clock::now() >= pasteQuietUntil) inPaste = false;
    }

    // Sets the timer to go off at `until`.
    void armTimer(Instant until) const {
        const auto sinceBoot = std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch());
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceBoot);
        itimerspec setting{};
        setting.it_value.tv_sec = static_cast<time_t>(seconds.count());
        setting.it_value.tv_nsec = static_cast<long>((sinceBoot - seconds).count());
        timerfd_settime(timer, TFD_TIMER_ABSTIME, &setting, nullptr);
    }

    // Blocks until terminal input, a signal, the next bell or `until`, whichever comes first.
    void waitForEvent(Instant until) {
        until = std::min(until, bells.nextDue());
        if (inPaste) until = std::min(until, pasteQuietUntil);
        const bool timed = until != kNoDeadline;
        if (timed) {
            if (until <= Clock::now()) return;
            armTimer(until);
        }
        pollfd watched[3] = {{STDIN_FILENO, POLLIN, 0}, {wakeUpRead, POLLIN, 0}, {timer, POLLIN, 0}};
        ppoll(watched, timed ? 3 : 2, nullptr, nullptr);  // a signal that interrupts is acted on by the caller
        if (watched[1].revents & POLLIN) drainWakeUpPipe();
        if (timed) {
            std::uint64_t expirations = 0;
            if (read(timer, &expirations, sizeof expirations) < 0) {
                // Not gone off yet: woken by input or a signal; the next wait sets it anew.
            }
        }
    }

    // --- ending ----------------------------------------------------------------------

    // Writes a control sequence past the library, after what it has buffered.
    static void sendControl(const char* sequence) {
        flush();
        const std::size_t length = std::strlen(sequence);
        if (write(STDOUT_FILENO, sequence, length) != static_cast<ssize_t>(length)) {
            // A terminal that takes no output now will not take a retry either.
        }
    }

    void setBracketedPaste(bool on) {
        if (on == pasteAccepted) return;
        pasteAccepted = on;
        gBracketedPasteOn = on;
        sendControl(on ? kBracketedPasteOn : kBracketedPasteOff);
        if (on) return;
        inPaste = false;
        std::erase_if(events, [](const InputEvent& event) { return event.kind == InputKind::Text; });
    }

    void setMouseReports(bool on) {
        if (on == mouseReports) return;
        mouseReports = on;
        gMouseReportsOn = on;
        sendControl(on ? kMouseReportsOn : kMouseReportsOff);
    }

    void restoreTerminal() {
        if (!active) return;
        setBracketedPaste(false);
        setMouseReports(false);
        active = false;
        curs_set(1);
        endwin();
        restoreSignalHandlers();
        closeWaitHandles();
    }
};

std::unique_ptr<TerminalDevice> TerminalDevice::open(std::string& error, bool mouse) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "se necesita un terminal";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (!impl->openWaitHandles()) {
        error = std::string("no se puede esperar al terminal: ") + std::strerror(errno);
        return nullptr;
    }
    // Ours before the library's: it only installs its own where a signal is still at its default.
    impl->installSignalHandlers();
    impl->screen = terminalTypeUsable() ? Impl::takeTerminal() : nullptr;
    if (!impl->screen) {
        impl->restoreSignalHandlers();
        impl->closeWaitHandles();
        const char* term = std::getenv("TERM");
        error = std::string("se necesita un terminal (TERM=\"") + (term ? term : "") + "\" no sirve)";
        return nullptr;
    }
    set_term(impl->screen);
    impl->wrapStopHandler();
    Impl::fitToWindow();
    impl->protectBlanks = terminalClearsWithBackground();
    impl->active = true;
    const char* codeset = nl_langinfo(CODESET);
    impl->unicode = codeset && std::strcmp(codeset, "UTF-8") == 0;
    if (!std::getenv("ESCDELAY")) set_escdelay(kEscDelayMs);
    raw();  // Ctrl+C, Ctrl+S, Ctrl+Q arrive as keys, as on the PC; no flow control
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    leaveok(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    curs_set(0);
    impl->setUpColours();
    Impl::defineAlternateKeys();
    // Mouse reports are read here, not by the library, which would take them for its own.
    keyok(KEY_MOUSE, FALSE);
    if (mouse) impl->setMouseReports(true);

    std::unique_ptr<TerminalDevice> device(new TerminalDevice(std::move(impl)));
    static bool atexitRegistered = false;
    if (!atexitRegistered) atexitRegistered = std::atexit(closeOpenDevice) == 0;
    gOpenDevice = device.get();
    return device;
}

TerminalDevice::TerminalDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TerminalDevice::~TerminalDevice() { close(); }

void TerminalDevice::close() {
    if (!impl_ || !impl_->active) return;
    impl_->bells.dropWaiting();  // the program ends now, not after the bells
    impl_->restoreTerminal();
    if (gOpenDevice == this) gOpenDevice = nullptr;
    if (const int signalNumber = gEndSignal) std::_Exit(128 + signalNumber);
}

void TerminalDevice::serviceSignals() {
    if (gEndSignal) close();  // does not return
    // The window may have changed while the program was stopped, too.
    if (gResized || gResumed) {
        gResized = 0;
        gResumed = 0;
        Impl::fitToWindow();
        impl_->repaintFromScratch();
    }
}

void TerminalDevice::present(const TextScreen& screen) {
    if (!impl_->active) return;
    serviceSignals();
    Impl& d = *impl_;
    const bool everything = d.repaintAll || !d.haveModel || screen.layoutChanged() || screen.width() != d.width ||
                            screen.border() != d.border;
    d.width = screen.width();
    d.border = screen.border();
    const auto& dirty = screen.dirtyRows();
    for (int row = 1; row <= kScreenRows; ++row) {
        if (!everything && !dirty.test(row - 1)) continue;
        for (int column = 1; column <= kMaxColumns; ++column) d.cells[row - 1][column - 1] = screen.cell(row, column);
    }
    d.haveModel = true;
    if (everything) {
        d.paintEverything();
        d.repaintAll = false;
    } else if (terminalFitsScreen(LINES, COLS)) {
        for (int row = 1; row <= kScreenRows; ++row)
            if (dirty.test(row - 1)) d.paintRow(row);
    }
    Impl::flush();
    d.ringDueBell();
}

InputEvent TerminalDevice::waitForInput(Instant deadline) {
    if (!impl_->active) return {};
    Impl& d = *impl_;
    for (;;) {
        d.takeArrivedInput(*this, true);
        if (!d.events.empty()) {
            InputEvent event = std::move(d.events.front());
            d.events.pop_front();
            return event;
        }
        if (Clock::now() >= deadline) return {};
        d.waitForEvent(deadline);
    }
}

void TerminalDevice::pauseUntil(Instant deadline) {
    if (!impl_->active) return;
    // Input is still read meanwhile, for Ctrl+C, Ctrl+Z and resizes; keys wait their turn.
    for (;;) {
        impl_->takeArrivedInput(*this, false, deadline);
        if (Clock::now() >= deadline) return;
        impl_->waitForEvent(deadline);
    }
}

void TerminalDevice::discardWaitingInput() {
    if (!impl_->active) return;
    // What the terminal has sent and nobody has read goes too, at once: however much was
    // typed, the program goes on without reading through it.
    impl_->takeArrivedInput(*this, false, Clock::now());  // a Ctrl+C or Ctrl+Z at the front still acts
    impl_->events.clear();
    impl_->pushedBack.clear();
    flushinp();
}

void TerminalDevice::beep() {
    if (!impl_->active) return;
    serviceSignals();
    if (impl_->bells.request(Clock::now())) ::beep();
}

Instant TerminalDevice::now() const { return Clock::now(); }

double TerminalDevice::clockSeconds() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

void TerminalDevice::acceptPaste(bool accept) {
    if (impl_->active) impl_->setBracketedPaste(accept);
}

void TerminalDevice::discardTypedKeys() {
    if (!impl_->active) return;
    impl_->takeArrivedInput(*this, false);
    std::erase_if(impl_->events, [](const InputEvent& event) { return event.kind != InputKind::Text; });
}

}  // namespace kova
