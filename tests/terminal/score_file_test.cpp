#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_directory.h"
#include "terminal/score_file.h"

namespace kova {
namespace {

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
    EXPECT_EQ(keeper.recordSolved(Puzzle::ColourGroups, 42).solved, 1);
    EXPECT_EQ(readFile(path), "kova-marcador 1\nCOLORES 1 - 42\n");
    EXPECT_EQ(keeper.recordExtra(Puzzle::ColourGroups, 3).fewestExtra, 3);
    EXPECT_EQ(readFile(path), "kova-marcador 1\nCOLORES 1 3 42\n");
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_write,
              std::filesystem::perms::none);
    EXPECT_TRUE(keeper.notice().empty());
    for (const auto& entry : std::filesystem::directory_iterator(state.path / "kova"))
        EXPECT_EQ(entry.path().filename(), "marcador.txt") << "a temporary file left behind";

    // A damaged file goes aside, whole, and the results start again.
    writeFile(path, std::string("kova-marcador 1\nCOLORES 1 3 \xFF\n"));
    BestResultsKeeper afterDamage(file);
    EXPECT_EQ(afterDamage.recordSolved(Puzzle::Numbers, 100).solved, 1);
    EXPECT_EQ(readFile(path), "kova-marcador 1\nNUMEROS 1 - 100\n");
    EXPECT_EQ(readFile(path.string() + ".bad"), "kova-marcador 1\nCOLORES 1 3 \xFF\n");
    EXPECT_NE(afterDamage.notice().find("marcador.txt.bad"), std::string::npos) << afterDamage.notice();

    // A FIFO in its place is read as damaged, without waiting for a writer.
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    BestResultsKeeper afterFifo(file);
    EXPECT_EQ(afterFifo.recordSolved(Puzzle::Numbers, 5).solved, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST(ScoreFile, WithoutAStateFolderNothingIsKeptAndNothingFails) {
    ScoreFile file{std::filesystem::path()};
    BestResultsKeeper keeper(file);
    EXPECT_EQ(keeper.recordSolved(Puzzle::Numbers, 5).solved, 1);
    EXPECT_FALSE(keeper.notice().empty());
    // A folder that cannot be made (a file stands in its way) is the same.
    const TempDirectory state;
    writeFile(state.path / "kova", "not a folder");
    ScoreFile blocked(state.path / "kova");
    BestResultsKeeper blockedKeeper(blocked);
    EXPECT_EQ(blockedKeeper.recordSolved(Puzzle::Numbers, 5).solved, 1);
    EXPECT_EQ(blockedKeeper.notice(), "No se pudo guardar el marcador.");
    // Once the folder can be made, the next game is kept and says nothing.
    std::filesystem::remove(state.path / "kova");
    EXPECT_EQ(blockedKeeper.recordSolved(Puzzle::Numbers, 4).solved, 1);
    EXPECT_EQ(blockedKeeper.notice(), "");
}

}  // namespace
}  // namespace kova
