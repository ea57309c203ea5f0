#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_directory.h"
#include "record/record_fixture.h"

using namespace kova;
using namespace kova::record_fixture;

namespace {

struct ProcessRun {
    int status = -1;  // the exit status, or 128 + the signal
    std::string err;
    long peakKiB = 0;
};

// Runs the built kova-solve with `args`, standard input from `input` (a path), and a
// cache of its own; stops it after 60 s.
ProcessRun runKovaSolve(const std::vector<std::string>& args, const std::string& input, const std::string& cache) {
    const std::string errFile = cache + "/stderr.txt";
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || err < 0 || out < 0) _exit(120);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(KOVA_SOLVE_BINARY)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(KOVA_SOLVE_BINARY, argv.data());
        _exit(121);
    }
    ProcessRun run;
    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) kill(child, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.peakKiB = usage.ru_maxrss;
    run.err = readFile(errFile);
    return run;
}

void writeRepeated(const std::string& name, const std::string& piece, std::size_t bytes) {
    std::ofstream out(name, std::ios::binary);
    for (std::size_t written = 0; written < bytes; written += piece.size()) out << piece;
}

}  // namespace

// Input that is no kova.txt or picture ends with one error line and status 1, in memory
// that does not grow with the input (the tool alone takes some tens of MiB under the
// sanitizers; reading 4 MB of newlines whole took a few hundred).
TEST(KovaSolveOddInput, ErrorLineAndBoundedMemory) {
    const TempDirectory directory;
    const std::string here = directory.path.string();
    const std::string newlines = here + "/newlines.txt", longLine = here + "/long.txt", fifo = here + "/fifo";
    writeRepeated(newlines, std::string(1 << 16, '\n'), 4u << 20);
    writeRepeated(longLine, std::string(1 << 16, 'x'), 8u << 20);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A writer that sends a damaged record through the FIFO and closes it.
    std::thread writer([&] {
        std::ofstream(fifo, std::ios::binary) << recordText("fifo", kExampleRows, {"x+", "z+"});
    });
    struct Case {
        std::vector<std::string> args;
        std::string input;
        const char* message;
    };
    const Case cases[] = {
        {{"--file", here}, "/dev/null", "no se puede leer \u00ab" },
        {{"--grid", here}, "/dev/null", "Is a directory"},
        {{"--file", "-"}, here, "no se puede leer \u00ab(entrada est\u00e1ndar)\u00bb: Is a directory"},
        {{"--grid", "-"}, here, "Is a directory"},
        {{"--file", "/dev/zero"}, "/dev/null", "/dev/zero, l\u00ednea 1: la l\u00ednea tiene m\u00e1s de 4096 bytes"},
        {{"--grid", "-"}, "/dev/zero", "(entrada est\u00e1ndar), l\u00ednea 1: la l\u00ednea tiene m\u00e1s de 4096 bytes"},
        {{"--file", longLine}, "/dev/null", "la l\u00ednea tiene m\u00e1s de 4096 bytes (empieza por \u00abxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\u2026\u00bb"},
        {{"--file", newlines}, "/dev/null", "no hay ning\u00fan registro"},
        {{"--grid", newlines}, "/dev/null", "se esperaban las seis filas de la imagen de una posici\u00f3n y hay 0"},
        {{"--file", fifo}, "/dev/null", "registro 1, l\u00ednea 32: movimiento desconocido \u00abz+\u00bb"},
        {{"--file", here + "/missing"}, "/dev/null", "no se puede leer \u00ab" },
    };
    for (const Case& c : cases) {
        const ProcessRun run = runKovaSolve(c.args, c.input, here);
        const std::string what = c.args[0] + " " + c.args[1] + " < " + c.input;
        EXPECT_EQ(run.status, 1) << what << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << what << ": " << run.err;
        EXPECT_TRUE(run.err.starts_with("kova-solve: ")) << what << ": " << run.err;
        EXPECT_LT(run.err.size(), 300u) << what;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what << ": " << run.err;
        EXPECT_LT(run.peakKiB, 100 * 1024) << what;
    }
    writer.join();
}
