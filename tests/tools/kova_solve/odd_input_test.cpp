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
#include "saved/record_fixture.h"

using namespace kova;
using namespace kova::record_fixture;

namespace {

struct ProcessRun {
    int status = -1;  // the exit status, or 128 + the signal
    std::string err;
    long peakKiB = 0;
};

// Runs the built kova-solve with `args`, standard input from `input` (a path), standard
// output to `output` (a path, or closed when null), a cache of its own and files no larger
// than `fileSizeLimit` bytes; stops it after 60 s.
ProcessRun runKovaSolve(const std::vector<std::string>& args, const std::string& input, const std::string& cache,
                        const char* output = "/dev/null", rlim_t fileSizeLimit = RLIM_INFINITY) {
    const std::string errFile = cache + "/stderr.txt";
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int out = output ? open(output, O_WRONLY) : -1;
        if (in < 0 || err < 0 || (output && out < 0)) _exit(120);
        dup2(in, 0);
        if (output)
            dup2(out, 1);
        else
            close(1);
        dup2(err, 2);
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        if (fileSizeLimit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(122);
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
// sanitizers; reading 4 MB of newlines whole took a few hundred). A named file that is not
// a regular one is refused at once: a FIFO with no writer waited for ever.
TEST(KovaSolveOddInput, ErrorLineAndBoundedMemory) {
    const TempDirectory directory;
    const std::string here = directory.path.string();
    const std::string newlines = here + "/newlines.txt", longLine = here + "/long.txt", fifo = here + "/fifo";
    writeRepeated(newlines, std::string(1 << 16, '\n'), 4u << 20);
    writeRepeated(longLine, std::string(1 << 16, 'x'), 8u << 20);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        std::string input;
        const char* message;
    };
    const Case cases[] = {
        {{"--file", here}, "/dev/null", "no se puede leer \u00ab" },
        {{"--grid", here}, "/dev/null", "Es un directorio"},
        {{"--file", "-"}, here, "no se puede leer \u00ab(entrada est\u00e1ndar)\u00bb: Es un directorio"},
        {{"--grid", "-"}, here, "Es un directorio"},
        {{"--file", "/dev/zero"}, "/dev/null", "no se puede leer \u00ab/dev/zero\u00bb: no es un archivo normal"},
        {{"--grid", "-"}, "/dev/zero", "(entrada est\u00e1ndar), l\u00ednea 1: la l\u00ednea tiene m\u00e1s de 4096 bytes"},
        {{"--file", longLine}, "/dev/null", "la l\u00ednea tiene m\u00e1s de 4096 bytes (empieza por \u00abxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\u2026\u00bb"},
        {{"--file", newlines}, "/dev/null", "no hay ning\u00fan registro"},
        {{"--grid", newlines}, "/dev/null", "se esperaban las seis filas de la imagen de una posici\u00f3n y hay 0"},
        {{"--file", fifo}, "/dev/null", "no es un archivo normal"},
        {{"--grid", fifo}, "/dev/null", "no es un archivo normal"},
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
}

// --idioma (or --language) chooses the language of every message, before anything else is
// read; the system's words for a failure are in it too.
TEST(KovaSolveOddInput, TheLanguageOptionChoosesTheMessages) {
    const TempDirectory directory;
    const std::string here = directory.path.string();
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"--file", here + "/missing"}, 1, "kova-solve: no se puede leer \u00ab" + here + "/missing\u00bb: No existe el archivo o el directorio\n"},
        {{"--language", "en", "--file", here + "/missing"}, 1, "kova-solve: cannot read \"" + here + "/missing\": No such file or directory\n"},
        {{"--archivo", here, "--idioma=en"}, 1, "kova-solve: cannot read \"" + here + "\": Is a directory\n"},
        {{"--bogus", "--idioma", "en"}, 2, "kova-solve: unknown option \"--bogus\"\nTry \"kova-solve --help\" for more information.\n"},
        {{"--idioma", "fr"}, 2, "kova-solve: idioma desconocido \u00abfr\u00bb (los idiomas son es y en)\n"
                                "Pruebe \u00abkova-solve --help\u00bb para ver c\u00f3mo se usa.\n"},
    };
    for (const auto& c : cases) {
        const ProcessRun run = runKovaSolve(c.args, "/dev/null", here);
        EXPECT_EQ(run.status, c.status) << c.args[0];
        EXPECT_EQ(run.err, c.message) << c.args[0];
    }
}

// Output that cannot be written (a full disk, a closed standard output) is an error, not
// a success.
TEST(KovaSolveOddInput, UnwritableOutputFails) {
    const TempDirectory directory;
    const std::string here = directory.path.string();
    const struct {
        std::vector<std::string> args;
        const char* output;
    } cases[] = {
        {{"--help"}, "/dev/full"},
        {{"--version"}, "/dev/full"},
        {{"--help"}, nullptr},
        {{"--version"}, nullptr},
    };
    for (const auto& c : cases) {
        const ProcessRun run = runKovaSolve(c.args, "/dev/null", here, c.output);
        const std::string what = c.args[0] + " > " + (c.output ? c.output : "(closed)");
        EXPECT_EQ(run.status, 1) << what << ": " << run.err;
        EXPECT_TRUE(run.err.starts_with("kova-solve: no se puede escribir la salida: ")) << what << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what << ": " << run.err;
    }
}

// A table that the file size limit cuts short is not stored, and leaves nothing behind;
// the tool still answers from the table it built.
TEST(KovaSolveOddInput, FileSizeLimitOnTheCache) {
    const TempDirectory directory;
    const std::string here = directory.path.string();
    const ProcessRun run = runKovaSolve({"--colours", "x+"}, "/dev/null", here, "/dev/null", 1 << 20);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("no se pudo guardar la tabla colores"), std::string::npos) << run.err;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(here))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    EXPECT_FALSE(std::filesystem::exists(here + "/kova/colores.tbl"));
}

namespace {

// Whether `pid` has a file open in `directory`: while the tool writes a table, the file
// it writes.
bool writesIn(pid_t pid, const std::string& directory) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.starts_with(directory + "/") && target.find(".probe") == std::string::npos) return true;
    }
    return false;
}

}  // namespace

// An end signal while a table is written leaves no part of it in the cache, under any name.
TEST(KovaSolveOddInput, EndSignalWhileATableIsWrittenLeavesNothingBehind) {
    int caught = 0;
    for (int attempt = 0; attempt < 5 && caught == 0; ++attempt) {
        const TempDirectory directory;
        const std::string here = directory.path.string();
        const std::string cache = here + "/kova";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            setenv("XDG_CACHE_HOME", here.c_str(), 1);
            execl(KOVA_SOLVE_BINARY, KOVA_SOLVE_BINARY, "--colours", "x+", static_cast<char*>(nullptr));
            _exit(121);
        }
        bool signalled = false;
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (!signalled && writesIn(child, cache)) {
                kill(child, SIGTERM);
                signalled = true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        if (!signalled) continue;
        ++caught;
        for (const auto& entry : std::filesystem::directory_iterator(cache))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
    if (caught == 0) GTEST_SKIP() << "no signal landed while a table was written";
}

// A cache without room for a table (here a file system of 2 MB, in a mount namespace of the
// test's own) is said to have none, run after run, instead of promising "(solo la primera
// vez)" each time and failing to store the table.
TEST(KovaSolveOddInput, CacheWithoutRoomIsNoPromise) {
    const TempDirectory directory;
    const std::string here = directory.path.string();
    const std::string script = "mount -t tmpfs -o size=2m tmpfs " + here + "/kova || exit 99\n"
                               "for run in 1 2; do XDG_CACHE_HOME=" + here + " " KOVA_SOLVE_BINARY " --colours x+ >/dev/null 2>>" +
                               here + "/kova/err.txt || exit 98; done\n"
                               "cp " + here + "/kova/err.txt " + here + "/err.txt\n";
    std::filesystem::create_directory(here + "/kova");
    writeFile(here + "/run.sh", script);
    const int status = std::system(("unshare -Urm sh " + here + "/run.sh 2>/dev/null").c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 99 || WEXITSTATUS(status) == 127 || !std::filesystem::exists(here + "/err.txt"))
        GTEST_SKIP() << "no mount namespace for a small file system here";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string err = readFile(here + "/err.txt");
    EXPECT_EQ(err.find("solo la primera vez"), std::string::npos) << err;
    EXPECT_EQ(err.find("no se pudo guardar"), std::string::npos) << err;
    const std::string note = "kova-solve: preparando la tabla colores; no se puede guardar en " + here +
                             "/kova (no hay sitio: hacen falta 4 MB y quedan 2 MB)\n";
    EXPECT_EQ(err, note + note);
}
