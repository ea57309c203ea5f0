#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "saved/game_history.h"
#include "stores/history_file.h"
#include "support/faulty_file_system.h"
#include "support/temp_directory.h"

namespace kova {
namespace {

// The line of game `number` of program `program`, each told apart by its moves and time.
std::string lineOf(int program, int number) {
    PlayedGame game;
    game.ended = std::chrono::sys_days(std::chrono::year(2027) / 1 / 4) + std::chrono::seconds(number);
    game.code = "3MYG-54JA";
    game.optimum = 12;
    game.moves = 100 + program;
    game.milliseconds = number;
    game.solved = true;
    return historyLine(game);
}

const std::string kHeaderLine = std::string(kHistoryHeader) + "\r\n";

// The first game creates the folder and the file with its header; each game after it adds
// its line at the end, and a line cut short (a file edited by hand) gets a line end first.
TEST(HistoryFile, LinesAreAppendedToTheFileAfterItsHeader) {
    const TempDirectory state;
    const char* saved = std::getenv("XDG_STATE_HOME");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_STATE_HOME", state.path.c_str(), 1);
    HistoryFile file = userHistoryFile();
    saved ? setenv("XDG_STATE_HOME", savedValue.c_str(), 1) : unsetenv("XDG_STATE_HOME");
    const std::filesystem::path path = state.path / "kova" / "historial.csv";
    ASSERT_EQ(file.path(), path);

    EXPECT_EQ(file.read(), std::nullopt);
    EXPECT_FALSE(file.unreadable());
    ASSERT_TRUE(file.append(lineOf(0, 1)));
    ASSERT_TRUE(file.append(lineOf(0, 2)));
    EXPECT_EQ(readFile(path), kHeaderLine + lineOf(0, 1) + lineOf(0, 2));
    EXPECT_EQ(file.read(), readFile(path));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_write,
              std::filesystem::perms::none);

    writeFile(path, kHeaderLine + "2027-01-04T16:25:05Z,NUM");
    ASSERT_TRUE(file.append(lineOf(0, 3)));
    EXPECT_EQ(readFile(path), kHeaderLine + "2027-01-04T16:25:05Z,NUM\r\n" + lineOf(0, 3));
    const HistoryReading reading = readHistory(*file.read());
    EXPECT_EQ(reading.games.size(), 1u);
    EXPECT_EQ(reading.damagedLines, std::vector<long long>{2});
}

// Sixteen programs ending ten games each at once: every line is there, whole, each
// program's in its own order, under one header.
TEST(HistoryFile, ProgramsAppendingAtOnceLoseNothing) {
    const TempDirectory state;
    constexpr int kPrograms = 16;
    constexpr int kGames = 10;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> programs;
    for (int i = 0; i < kPrograms; ++i) {
        const pid_t program = fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            ::close(start[1]);
            char byte;
            if (::read(start[0], &byte, 1) != 0) _exit(2);  // all go when the pipe closes
            HistoryFile file(state.path);
            for (int game = 0; game < kGames; ++game)
                if (!file.append(lineOf(i, game))) _exit(1);
            _exit(0);
        }
        programs.push_back(program);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t program : programs) {
        int status = 0;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a line that was not kept";
    }
    const std::string text = readFile(state.path / "historial.csv");
    ASSERT_TRUE(text.starts_with(kHeaderLine));
    EXPECT_EQ(text.find(kHeaderLine, 1), std::string::npos) << "a second header";
    const HistoryReading reading = readHistory(text);
    EXPECT_TRUE(reading.damagedLines.empty());
    ASSERT_EQ(reading.games.size(), static_cast<std::size_t>(kPrograms * kGames));
    std::vector<long long> next(kPrograms, 0);
    for (const PlayedGame& game : reading.games)
        EXPECT_EQ(game.milliseconds, next[static_cast<std::size_t>(game.moves - 100)]++);
}

// A line the disk takes only part of (here the file-size limit) is taken back whole; a
// step the system refuses keeps nothing; a folder that takes no file keeps nothing; what is
// not a regular file is neither read nor written, without waiting.
TEST(HistoryFile, ALineThatCannotBeWrittenWholeLeavesTheFileAsItWas) {
    const TempDirectory state;
    const std::filesystem::path path = state.path / "historial.csv";
    HistoryFile file(state.path);
    ASSERT_TRUE(file.append(lineOf(0, 1)));
    const std::string before = readFile(path);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{before.size() + 10, before.size() + 10};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        HistoryFile limited(state.path);
        _exit(limited.append(lineOf(0, 2)) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a cut line reported kept";
    EXPECT_EQ(readFile(path), before);

    for (int step = 1; step <= 6; ++step) {
        FaultyFileSystem faulty(step);
        HistoryFile failing(state.path, faulty);
        const bool kept = failing.append(lineOf(0, step + 10));
        const std::string now = readFile(path);
        EXPECT_TRUE(kept ? now == before + lineOf(0, step + 10) : now == before) << "step " << step;
        writeFile(path, before);
    }

    writeFile(state.path / "kova", "not a folder");
    HistoryFile blocked(state.path / "kova");
    EXPECT_FALSE(blocked.append(lineOf(0, 3)));

    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(file.append(lineOf(0, 4)));
    EXPECT_EQ(file.read(), std::nullopt);
    EXPECT_TRUE(file.unreadable());
    EXPECT_FALSE(HistoryFile(std::filesystem::path()).append(lineOf(0, 5)));
}

}  // namespace
}  // namespace kova
