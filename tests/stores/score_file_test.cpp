#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "saved/state_check.h"
#include "support/faulty_file_system.h"
#include "support/ordinary_user.h"
#include "support/temp_directory.h"
#include "stores/score_file.h"

namespace kova {
namespace {

// The text of the best results as this version keeps them, from its puzzle lines.
std::string keptText(const std::string& lines) { return withCheckLine("kova-marcador 2\n" + lines, "CHECK "); }

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

TEST(ScoreFile, KeepsTheResultsInTheStateFolderAndSetsADamagedFileAside) {
    const TempDirectory state;
    const char* saved = std::getenv("XDG_STATE_HOME");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_STATE_HOME", state.path.c_str(), 1);
    ScoreFile file = userScoreFile();
    saved ? setenv("XDG_STATE_HOME", savedValue.c_str(), 1) : unsetenv("XDG_STATE_HOME");
    const std::filesystem::path path = state.path / "kova" / "marcador.txt";
    ASSERT_EQ(file.path(), path);

    // Nothing yet: the first solved game creates the folder and the file.
    BestResultsKeeper keeper(file);
    EXPECT_EQ(keeper.recordSolved(Puzzle::ColourGroups, 42)->solved, 1);
    EXPECT_EQ(readFile(path), keptText("COLORES 1 - 42\n"));
    EXPECT_EQ(keeper.recordExtra(Puzzle::ColourGroups, 3)->fewestExtra, 3);
    EXPECT_EQ(readFile(path), keptText("COLORES 1 3 42\n"));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_write,
              std::filesystem::perms::none);
    EXPECT_TRUE(keeper.notice().empty());
    EXPECT_EQ(namesIn(state.path / "kova"), (std::set<std::string>{"marcador.txt", "marcador.txt.lock"}))
        << "a temporary file left behind";

    // A damaged file goes aside, whole, and the results start again; a second one goes
    // beside the first.
    for (const char* aside : {"marcador.txt.bad", "marcador.txt.bad.2"}) {
        const std::string damaged = std::string("kova-marcador 1\nCOLORES 1 3 \xFF\n") + aside;
        writeFile(path, damaged);
        BestResultsKeeper afterDamage(file);
        EXPECT_EQ(afterDamage.recordSolved(Puzzle::Numbers, 100)->solved, 1);
        EXPECT_EQ(readFile(path), keptText("NUMEROS 1 - 100\n"));
        EXPECT_EQ(readFile(state.path / "kova" / aside), damaged);
        EXPECT_NE(afterDamage.notice().find(aside), std::string::npos) << afterDamage.notice();
    }

    // A FIFO in its place is read as damaged, without waiting for a writer.
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    BestResultsKeeper afterFifo(file);
    EXPECT_EQ(afterFifo.recordSolved(Puzzle::Numbers, 5)->solved, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST(ScoreFile, WithoutAStateFolderNothingIsKeptAndNothingFails) {
    ScoreFile file{std::filesystem::path()};
    BestResultsKeeper keeper(file);
    EXPECT_EQ(keeper.recordSolved(Puzzle::Numbers, 5)->solved, 1);
    EXPECT_FALSE(keeper.notice().empty());
    // A folder that cannot be made (a file stands in its way) is the same.
    const TempDirectory state;
    writeFile(state.path / "kova", "not a folder");
    ScoreFile blocked(state.path / "kova");
    BestResultsKeeper blockedKeeper(blocked);
    EXPECT_EQ(blockedKeeper.recordSolved(Puzzle::Numbers, 5)->solved, 1);
    EXPECT_EQ(blockedKeeper.notice(), "No se pudo guardar el marcador.");
    // Once the folder can be made, the next game is kept and says nothing.
    std::filesystem::remove(state.path / "kova");
    EXPECT_EQ(blockedKeeper.recordSolved(Puzzle::Numbers, 4)->solved, 1);
    EXPECT_EQ(blockedKeeper.notice(), "");
}

// Sixteen programs solving at once, ten games each: every solve counts.
TEST(ScoreFile, ProgramsSolvingAtOnceKeepEverySolve) {
    const TempDirectory state;
    constexpr int kPrograms = 16;
    constexpr int kSolves = 10;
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
            ScoreFile file(state.path);
            BestResultsKeeper keeper(file);
            for (int solve = 0; solve < kSolves; ++solve) {
                const std::optional<BestResults> best = keeper.recordSolved(Puzzle::Numbers, 100 + i);
                if (!best || !keeper.notice().empty()) _exit(1);
            }
            _exit(0);
        }
        programs.push_back(program);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t program : programs) {
        int status = 0;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a solve that was not counted";
    }
    EXPECT_EQ(readFile(state.path / "marcador.txt"), keptText("NUMEROS 160 - 100\n"));
}

// The results are the program's own file: a symbolic link in its place is replaced itself,
// with the results read through it, and the file it leads to is never written.
TEST(ScoreFile, SavingReplacesALinkNeverTheFileItLeadsTo) {
    const TempDirectory state;
    const std::string elsewhere = "kova-marcador 1\nNUMEROS 2 - 30\n";
    writeFile(state.path / "elsewhere.txt", elsewhere);
    std::filesystem::create_symlink(state.path / "elsewhere.txt", state.path / "marcador.txt");
    ScoreFile file(state.path);
    BestResultsKeeper keeper(file);
    EXPECT_EQ(keeper.recordSolved(Puzzle::Numbers, 40)->solved, 3);
    EXPECT_EQ(readFile(state.path / "elsewhere.txt"), elsewhere);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(state.path / "marcador.txt")));
    EXPECT_EQ(readFile(state.path / "marcador.txt"), keptText("NUMEROS 3 - 30\n"));
}

// Results that cannot be read are left as they are, neither set aside nor replaced, and
// the game does not count: for want of permission (mode 0000, another owner) and for an
// error the system gives.
TEST(ScoreFile, ResultsThatCannotBeReadAreLeftAsTheyAre) {
    const TempDirectory state;
    const std::filesystem::path path = state.path / "marcador.txt";
    const std::string kept = keptText("NUMEROS 7 1 20\n");
    writeFile(path, kept);
    {
        FaultyFileSystem faulty;
        faulty.unreadable = path.string();
        ScoreFile file(state.path, faulty);
        BestResultsKeeper keeper(file);
        EXPECT_EQ(keeper.recordSolved(Puzzle::Numbers, 5), std::nullopt);
        EXPECT_EQ(keeper.notice(), "No se puede leer el marcador; esta partida no cuenta.");
        EXPECT_EQ(readFile(path), kept);
    }
    std::filesystem::permissions(state.path, std::filesystem::perms(0777));
    std::filesystem::permissions(path, std::filesystem::perms::none);
    const std::string result = asOrdinaryUser([&]() -> std::string {
        ScoreFile file(state.path);
        BestResultsKeeper keeper(file);
        if (keeper.recordSolved(Puzzle::Numbers, 5)) return "counted without the results kept";
        if (keeper.notice() != "No se puede leer el marcador; esta partida no cuenta.") return keeper.notice();
        return "";
    });
    if (result == "skip") GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_EQ(result, "");
    std::filesystem::permissions(path, std::filesystem::perms(0600));
    EXPECT_EQ(readFile(path), kept);
    EXPECT_EQ(namesIn(state.path), (std::set<std::string>{"marcador.txt", "marcador.txt.lock"}));
}

}  // namespace
}  // namespace kova
