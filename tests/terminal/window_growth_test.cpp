// The real game started in a pseudo-terminal too small for it: it asks the terminal to grow
// to 80 x 25 where the terminal speaks the standard control sequences, and only then; a
// terminal that grows shows the game at once, one that does not shows the notice.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kNotice = "Ampl";  // the start of the too-small notice
constexpr const char* kMenu = "F I N";

// The window-size request (not a cursor movement to row 8).
bool askedToGrow(const std::string& output) {
    static const std::regex request("\033\\[8;[0-9]+;[0-9]+t");
    return std::regex_search(output, request);
}

winsize windowOf(unsigned short rows, unsigned short columns) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    return size;
}

class GameInTerminal {
public:
    GameInTerminal(const char* term, winsize size) {
        pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            setenv("TERM", term, 1);
            setenv("LANG", "C.UTF-8", 1);
            unsetenv("LINES");
            unsetenv("COLUMNS");
            execl(KOVA_BINARY, "kova", "--no-title", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid_ < 0) ADD_FAILURE() << "forkpty failed";
    }
    ~GameInTerminal() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        std::string rest;
        if (!readUntil(rest, nullptr, std::chrono::seconds(20))) kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        close(terminal_);
    }
    GameInTerminal(const GameInTerminal&) = delete;
    GameInTerminal& operator=(const GameInTerminal&) = delete;

    // Reads what the game writes until `text` has come (with none: until the terminal
    // closes), within `limit`. False when the limit ran out first.
    bool readUntil(std::string& output, const char* text, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto giveUp = Clock::now() + limit;
        while (Clock::now() < giveUp) {
            if (text && output.find(text) != std::string::npos) return true;
            pollfd input{terminal_, POLLIN, 0};
            if (poll(&input, 1, 50) <= 0) continue;
            char bytes[65536];
            const ssize_t got = read(terminal_, bytes, sizeof bytes);
            if (got <= 0) return text == nullptr;
            output.append(bytes, static_cast<std::size_t>(got));
        }
        return false;
    }

    void resize(winsize size) { ioctl(terminal_, TIOCSWINSZ, &size); }

private:
    pid_t pid_ = -1;
    int terminal_ = -1;
};

TEST(WindowGrowth, AskedOnlyWhenTooSmallAndOfTerminalsThatSpeakControlSequences) {
    const struct {
        const char* term;
        winsize size;
        const char* request;  // null: none sent
    } cases[] = {
        {"xterm-256color", windowOf(24, 80), "\033[8;25;80t"},
        {"xterm-256color", windowOf(30, 79), "\033[8;30;80t"},  // a wide enough height is kept
        {"xterm-256color", windowOf(10, 200), "\033[8;25;200t"},
        {"linux", windowOf(24, 80), "\033[8;25;80t"},  // the console ignores it
        {"vt100", windowOf(24, 80), "\033[8;25;80t"},
        {"vt52", windowOf(24, 80), nullptr},  // would print it
        {"xterm-256color", windowOf(25, 80), nullptr},
        {"xterm-256color", windowOf(50, 200), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.size.ws_row) + "x" + std::to_string(c.size.ws_col));
        GameInTerminal game(c.term, c.size);
        std::string output;
        const bool fits = c.size.ws_row >= 25 && c.size.ws_col >= 80;
        // The request comes before anything is drawn.
        ASSERT_TRUE(game.readUntil(output, fits ? kMenu : kNotice)) << (fits ? "no menu" : "no notice");
        if (c.request) EXPECT_NE(output.find(c.request), std::string::npos) << "not asked to grow";
        else EXPECT_FALSE(askedToGrow(output));
    }
}

TEST(WindowGrowth, ATerminalThatGrowsShowsTheGameWithoutTheNotice) {
    GameInTerminal game("xterm-256color", windowOf(24, 80));
    std::string output;
    ASSERT_TRUE(game.readUntil(output, "\033[8;25;80t"));
    game.resize(windowOf(25, 80));  // as a terminal that takes the request does, at once
    ASSERT_TRUE(game.readUntil(output, kMenu)) << "no menu after growing";
    EXPECT_EQ(output.find(kNotice), std::string::npos) << "the notice shown before the game";
}

TEST(WindowGrowth, ATerminalOutsideTheControlSequencesGetsNoModeSequencesEither) {
    GameInTerminal game("vt52", windowOf(25, 80));
    std::string output;
    ASSERT_TRUE(game.readUntil(output, kMenu));
    EXPECT_EQ(output.find("\033[?100"), std::string::npos) << "mouse reports asked of a VT52";
    EXPECT_EQ(output.find("\033[?2004"), std::string::npos) << "bracketed paste asked of a VT52";
}

}  // namespace
