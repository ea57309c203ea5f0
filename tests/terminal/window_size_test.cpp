// The real game in a pseudo-terminal of sizes that tmux cannot make: the largest window
// sizes a terminal can report, at start and after a resize. The game must neither crash
// nor allocate for the whole window, and must still end normally.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct GameRun {
    int status = -1;       // the wait status
    long peakMemoryKb = 0;  // the largest resident set the game had
    std::string output;    // everything it wrote to the terminal
};

winsize windowOf(unsigned short rows, unsigned short columns) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    return size;
}

// Reads what the game writes until it has been quiet for `quiet` (or, with `untilEnd`,
// until the terminal closes), within `limit`. False when the limit ran out first.
bool readOutput(int terminal, std::string& output, bool untilEnd, std::chrono::milliseconds quiet = std::chrono::milliseconds(700),
                std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto giveUp = Clock::now() + limit;
    auto quietFrom = Clock::now();
    const std::size_t before = output.size();
    while (Clock::now() < giveUp) {
        pollfd input{terminal, POLLIN, 0};
        if (poll(&input, 1, 50) > 0) {
            char bytes[65536];
            const ssize_t got = read(terminal, bytes, sizeof bytes);
            if (got <= 0) return untilEnd;  // the game has closed the terminal
            output.append(bytes, static_cast<std::size_t>(got));
            quietFrom = Clock::now();
        } else if (!untilEnd && output.size() > before && Clock::now() - quietFrom >= quiet) {
            return true;
        }
    }
    return false;
}

// Starts the game at the menu in a terminal of size `start`, resizes it to `resized` once
// the menu is drawn, then presses Esc, which ends the game from the menu.
GameRun playInWindow(winsize start, std::optional<winsize> resized = std::nullopt) {
    GameRun run;
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, &start);
    if (pid < 0) {
        ADD_FAILURE() << "forkpty failed";
        return run;
    }
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LINES");
        unsetenv("COLUMNS");
        execl(KOVA_BINARY, "kova", "--no-title", static_cast<char*>(nullptr));
        _exit(127);
    }
    EXPECT_TRUE(readOutput(terminal, run.output, false)) << "no menu drawn";
    if (resized) {
        ioctl(terminal, TIOCSWINSZ, &*resized);  // the game gets SIGWINCH
        EXPECT_TRUE(readOutput(terminal, run.output, false)) << "nothing drawn after the resize";
    }
    if (write(terminal, "\033", 1) != 1) ADD_FAILURE() << "could not type Esc";
    if (!readOutput(terminal, run.output, true)) {
        ADD_FAILURE() << "the game did not end after Esc";
        kill(pid, SIGKILL);
    }
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.peakMemoryKb = usage.ru_maxrss;
    close(terminal);
    return run;
}

// What a 1000 x 1000 window costs, with room to spare (and for the sanitizers' own share).
constexpr long kMemoryBoundKb = 400 * 1024;

TEST(ExtremeWindowSizes, TheGameDrawsTheMenuAndEndsNormally) {
    struct Case {
        const char* what;
        winsize start;
        std::optional<winsize> resized;
    };
    const Case cases[] = {
        {"65535 x 65535 from the start", windowOf(65535, 65535), std::nullopt},
        {"8000 x 8000 from the start", windowOf(8000, 8000), std::nullopt},
        {"resized to 65535 columns", windowOf(25, 80), windowOf(25, 65535)},
        {"resized to 65535 rows", windowOf(25, 80), windowOf(65535, 80)},
        {"resized to 8000 x 8000", windowOf(25, 80), windowOf(8000, 8000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameRun run = playInWindow(c.start, c.resized);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
            << (WIFSIGNALED(run.status) ? "killed by signal " + std::to_string(WTERMSIG(run.status))
                                        : "status " + std::to_string(WEXITSTATUS(run.status)));
        EXPECT_LT(run.peakMemoryKb, kMemoryBoundKb);
        // The menu, not the too-small notice: the screen is centred in the bounded window.
        EXPECT_NE(run.output.find("F I N"), std::string::npos);
        EXPECT_EQ(run.output.find("Ampl"), std::string::npos);
    }
}

}  // namespace
