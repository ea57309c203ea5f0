// kova-termbench: runs the game under a pseudo-terminal as a player's terminal would
// (80 x 25, LANG=C.UTF-8) and measures what the terminal receives and how busy the game
// is: the time to the first frame, CPU in the title, idle at the menu and in a game, the
// bytes and the key-to-screen time of arrow moves in NUMEROS, the bytes of a whole-screen
// paint. The figures of docs/performance.md come from here.
//
// Usage: kova-termbench PATH-TO-KOVA [TERM...]    (default TERMs: xterm-256color tmux-256color)
//
// With --starts, the start alone, to compare builds (bench/first_frame.sh): each program
// started in turn ROUNDS times under each default TERM and ended in the title, and for
// each the median and range of the first byte and of the first frame sent, as table rows.
//
//        kova-termbench --starts ROUNDS NAME=PATH-TO-KOVA...
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

struct Game {
    pid_t pid = -1;
    int terminal = -1;  // the master side of the pseudo-terminal
    Clock::time_point started;
    std::size_t bytes = 0;  // everything read so far
    bool ended = false;     // the terminal has closed: the game is gone
};

Game start(const char* kova, const char* term, const char* directory) {
    Game game;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    game.started = Clock::now();
    game.pid = forkpty(&game.terminal, nullptr, nullptr, &size);
    if (game.pid < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    if (game.pid == 0) {
        if (chdir(directory) != 0) _exit(126);
        setenv("TERM", term, 1);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        unsetenv("ESCDELAY");
        execl(kova, kova, static_cast<char*>(nullptr));
        _exit(127);
    }
    return game;
}

// One burst of output: how many bytes, and when its first and last byte came (ms after
// the moment given).
struct Burst {
    std::size_t bytes = 0;
    double firstMs = 0;
    double lastMs = 0;
};

// Reads until the output has been quiet for `quietMs` (waiting up to `firstWaitMs` for
// the first byte).
Burst readBurst(Game& game, Clock::time_point from, int quietMs, int firstWaitMs = 2000) {
    Burst burst;
    char buffer[65536];
    while (!game.ended) {
        pollfd ready{game.terminal, POLLIN, 0};
        if (poll(&ready, 1, burst.bytes == 0 ? firstWaitMs : quietMs) <= 0) break;
        const ssize_t got = read(game.terminal, buffer, sizeof buffer);
        if (got <= 0) {
            game.ended = true;
            break;
        }
        const double at = millisecondsSince(from);
        if (burst.bytes == 0) burst.firstMs = at;
        burst.lastMs = at;
        burst.bytes += static_cast<std::size_t>(got);
        game.bytes += static_cast<std::size_t>(got);
    }
    return burst;
}

// Reads whatever comes for `ms` milliseconds.
std::size_t drain(Game& game, double ms) {
    const Clock::time_point until = Clock::now() + std::chrono::microseconds(static_cast<long long>(ms * 1000));
    std::size_t bytes = 0;
    char buffer[65536];
    while (!game.ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) break;
        pollfd ready{game.terminal, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t got = read(game.terminal, buffer, sizeof buffer);
        if (got <= 0) {
            game.ended = true;
            break;
        }
        bytes += static_cast<std::size_t>(got);
        game.bytes += static_cast<std::size_t>(got);
    }
    return bytes;
}

// The processor time the game has used, in seconds (the scheduler's count, in ns).
double cpuSeconds(const Game& game) {
    std::ifstream stat("/proc/" + std::to_string(game.pid) + "/schedstat");
    double ns = 0;
    stat >> ns;
    return ns / 1e9;
}

// The share of one core the game uses over `seconds`, reading its output meanwhile.
double cpuPercentOver(Game& game, double seconds) {
    const double before = cpuSeconds(game);
    const Clock::time_point from = Clock::now();
    drain(game, seconds * 1000);
    const double elapsed = millisecondsSince(from) / 1000;
    return 100 * (cpuSeconds(game) - before) / elapsed;
}

void send(const Game& game, const std::string& bytes) {
    if (write(game.terminal, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::perror("write");
}

void resize(const Game& game, int columns, int rows) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(game.terminal, TIOCSWINSZ, &size);
}

// Waits up to five seconds for the game to end; its exit status, or -1.
int waitForEnd(Game& game) {
    for (int i = 0; i < 500; ++i) {
        drain(game, 10);
        if (game.ended) usleep(10000);
        int status = 0;
        if (waitpid(game.pid, &status, WNOHANG) == game.pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    kill(game.pid, SIGKILL);
    waitpid(game.pid, nullptr, 0);
    return -1;
}

void row(const char* what, const std::string& figure) { std::printf("  %-46s %s\n", what, figure.c_str()); }

std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

void measure(const char* kova, const char* term, const char* directory) {
    std::printf("TERM=%s, 80 x 25, LANG=C.UTF-8\n", term);
    Game game = start(kova, term, directory);

    // The title: twenty steps, each frame 150 ms after the one before, except the eleventh,
    // 3 s after the tenth.
    const Burst first = readBurst(game, game.started, 30, 5000);
    row("first byte after start", format("%.1f ms", first.firstMs));
    row("first frame (title step 1) sent", format("%.1f ms, %.0f bytes", first.lastMs, static_cast<double>(first.bytes)));
    std::vector<double> stepAt = {first.firstMs};
    double holdCpu = 0;
    for (int step = 2; step <= 20; ++step) {
        if (step == 11) {
            drain(game, 100);
            holdCpu = cpuPercentOver(game, 2.8);
        }
        stepAt.push_back(readBurst(game, game.started, 30, 4000).firstMs);
    }
    double longest = 0, shortest = 1e9, worst = 0;
    for (std::size_t step = 1; step < stepAt.size(); ++step) {
        if (step == 10) continue;  // the hold
        const double gap = stepAt[step] - stepAt[step - 1];
        longest = std::max(longest, gap);
        shortest = std::min(shortest, gap);
        worst = std::max(worst, std::abs(gap - 150));
    }
    const double hold = stepAt[10] - stepAt[9];
    row("time between title steps (min-max, worst off)", format("%.1f-%.1f ms, %.1f ms (150 ms pauses)", shortest, longest, worst));
    row("title hold, step 10 to 11", format("%.1f ms, %.1f ms off (3 s)", hold, std::abs(hold - 3000)));
    row("CPU in the title's 3 s pause (2.8 s)", format("%.3f %% of a core", holdCpu));

    // The menu comes 150 ms after the last step; then nothing changes for half a second.
    readBurst(game, Clock::now(), 500, 2000);
    row("CPU idle at the menu (5 s)", format("%.3f %% of a core", cpuPercentOver(game, 5.0)));

    Clock::time_point sent = Clock::now();
    send(game, "\r");
    const Burst entering = readBurst(game, sent, 200);
    row("Enter to NUMEROS: whole 80 x 25 screen", format("%.0f bytes, %.1f ms", static_cast<double>(entering.bytes), entering.lastMs));
    row("CPU idle in NUMEROS (5 s)", format("%.3f %% of a core", cpuPercentOver(game, 5.0)));

    // Arrow moves: Left, Up, Right, Down keep both arms within their travel.
    const char* arrows[] = {"\033OD", "\033OA", "\033OC", "\033OB"};
    constexpr int kMoves = 40;
    std::vector<Burst> moves;
    for (int i = 0; i < kMoves; ++i) {
        sent = Clock::now();
        send(game, arrows[i % 4]);
        moves.push_back(readBurst(game, sent, 100));
    }
    const auto [fewest, most] = std::minmax_element(moves.begin(), moves.end(), [](const Burst& a, const Burst& b) { return a.bytes < b.bytes; });
    double bytes = 0, firstByte = 0, last = 0, slowest = 0;
    for (const Burst& move : moves) {
        bytes += static_cast<double>(move.bytes);
        firstByte += move.firstMs;
        last += move.lastMs;
        slowest = std::max(slowest, move.lastMs);
    }
    row("arrow move in NUMEROS, bytes (mean, min-max)",
        format("%.0f (%.0f-%.0f)", bytes / kMoves, static_cast<double>(fewest->bytes), static_cast<double>(most->bytes)));
    row("arrow key to its screen sent (mean, max)", format("%.2f ms, %.2f ms (first byte %.2f ms)", last / kMoves, slowest, firstByte / kMoves));

    // A repaint of everything: the window grows by a column and back.
    resize(game, 81, 25);
    readBurst(game, Clock::now(), 200);
    sent = Clock::now();
    resize(game, 80, 25);
    const Burst repaint = readBurst(game, sent, 200);
    row("full repaint after a resize (80 x 25)", format("%.0f bytes, %.1f ms", static_cast<double>(repaint.bytes), repaint.lastMs));

    send(game, "\033");
    readBurst(game, Clock::now(), 300);
    send(game, "\033");
    const int status = waitForEnd(game);
    row("Esc, Esc: exit status", std::to_string(status));
    close(game.terminal);
    std::printf("\n");
}

// "median ms (min-max)" of one figure of the bursts.
std::string spread(std::vector<Burst> bursts, double Burst::*figure) {
    std::sort(bursts.begin(), bursts.end(), [&](const Burst& a, const Burst& b) { return a.*figure < b.*figure; });
    return format("%.2f ms (%.2f-%.2f)", bursts[bursts.size() / 2].*figure, bursts.front().*figure, bursts.back().*figure);
}

void compareStarts(int rounds, const std::vector<std::string>& names, const std::vector<char*>& kovas, const char* directory) {
    std::printf("| TERM | program | first byte, median (fastest-slowest) | first frame sent, median (fastest-slowest) | its bytes |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const char* term : {"xterm-256color", "tmux-256color"}) {
        std::vector<std::vector<Burst>> bursts(kovas.size());
        for (int round = 0; round < rounds; ++round)
            for (std::size_t k = 0; k < kovas.size(); ++k) {
                Game game = start(kovas[k], term, directory);
                bursts[k].push_back(readBurst(game, game.started, 30, 5000));
                kill(game.pid, SIGTERM);
                waitForEnd(game);
                close(game.terminal);
            }
        for (std::size_t k = 0; k < kovas.size(); ++k)
            std::printf("| %s | %s | %s | %s | %zu |\n", term, names[k].c_str(), spread(bursts[k], &Burst::firstMs).c_str(),
                        spread(bursts[k], &Burst::lastMs).c_str(), bursts[k].front().bytes);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::string(argv[1]) == "--starts") {
        std::vector<std::string> names;
        std::vector<char*> kovas;
        for (int i = 3; i < argc; ++i) {
            const std::string given = argv[i];
            const std::size_t equals = given.find('=');
            char* path = realpath(given.substr(equals + 1).c_str(), nullptr);
            if (equals == std::string::npos || !path) {
                std::fprintf(stderr, "%s: NAME=PATH-TO-KOVA expected: %s\n", argv[0], argv[i]);
                return 2;
            }
            names.push_back(given.substr(0, equals));
            kovas.push_back(path);
        }
        char directory[] = "/tmp/kova-termbench-XXXXXX";
        if (!mkdtemp(directory)) {
            std::perror("mkdtemp");
            return 1;
        }
        compareStarts(std::max(1, std::atoi(argv[2])), names, kovas, directory);
        rmdir(directory);
        for (char* path : kovas) std::free(path);
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PATH-TO-KOVA [TERM...]\n", argv[0]);
        return 2;
    }
    char* kova = realpath(argv[1], nullptr);
    if (!kova) {
        std::perror(argv[1]);
        return 1;
    }
    char directory[] = "/tmp/kova-termbench-XXXXXX";  // kova.txt would land here, not in the caller's directory
    if (!mkdtemp(directory)) {
        std::perror("mkdtemp");
        return 1;
    }
    if (argc > 2) {
        for (int i = 2; i < argc; ++i) measure(kova, argv[i], directory);
    } else {
        for (const char* term : {"xterm-256color", "tmux-256color"}) measure(kova, term, directory);
    }
    rmdir(directory);
    std::free(kova);
    return 0;
}
