#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "saved/game_history.h"
#include "saved/state_check.h"
#include "support/faulty_file_system.h"
#include "support/ordinary_user.h"
#include "support/temp_directory.h"
#include "stores/score_file.h"

namespace kova {
namespace {

// The text of the best results as the last version kept them, from its puzzle lines.
std::string keptText(const std::string& lines) { return withCheckLine("kova-marcador 2\n" + lines, "CHECK "); }

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// No history: only the earlier results are looked at.
struct NoHistory final : HistoryStore {
    std::optional<std::string> read() override { return std::nullopt; }
    bool append(std::string_view) override { return false; }
};

// The best results of 1.3.0 are read from the state folder and never written; a damaged
// file goes aside whole (a second one beside the first), and so does a FIFO in its place,
// read without waiting for a writer.
TEST(ScoreFile, TheEarlierResultsAreReadAndADamagedFileSetAside) {
    const TempDirectory state;
    const char* saved = std::getenv("XDG_STATE_HOME");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_STATE_HOME", state.path.c_str(), 1);
    ScoreFile file = userScoreFile();
    saved ? setenv("XDG_STATE_HOME", savedValue.c_str(), 1) : unsetenv("XDG_STATE_HOME");
    const std::filesystem::path path = state.path / "kova" / "marcador.txt";
    ASSERT_EQ(file.path(), path);
    NoHistory none;
    HistoryKeeper keeper(none, &file);

    EXPECT_EQ(keeper.earlierResults(), std::nullopt);
    EXPECT_EQ(keeper.earlierFound(), HistoryKeeper::Earlier::None);
    EXPECT_FALSE(std::filesystem::exists(state.path / "kova")) << "nothing is written";
    std::filesystem::create_directories(path.parent_path());
    const std::string kept = keptText("COLORES 1 3 42\n");
    writeFile(path, kept);
    const std::optional<ScoreBook> book = keeper.earlierResults();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->colours, (BestResults{1, 3, 42}));
    EXPECT_EQ(readFile(path), kept);
    EXPECT_TRUE(keeper.notice().empty());

    for (const char* aside : {"marcador.txt.bad", "marcador.txt.bad.2"}) {
        const std::string damaged = std::string("kova-marcador 1\nCOLORES 1 3 \xFF\n") + aside;
        writeFile(path, damaged);
        HistoryKeeper afterDamage(none, &file);
        // --estadisticas leaves it where it is; the game sets it aside.
        EXPECT_EQ(afterDamage.earlierResults(false), std::nullopt);
        EXPECT_EQ(readFile(path), damaged);
        EXPECT_EQ(afterDamage.earlierResults(), std::nullopt);
        EXPECT_EQ(afterDamage.earlierFound(), HistoryKeeper::Earlier::Damaged);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(readFile(state.path / "kova" / aside), damaged);
        EXPECT_NE(afterDamage.notice().find(aside), std::string::npos) << afterDamage.notice();
    }

    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    HistoryKeeper afterFifo(none, &file);
    EXPECT_EQ(afterFifo.earlierResults(), std::nullopt);
    EXPECT_EQ(namesIn(state.path / "kova"),
              (std::set<std::string>{"marcador.txt.bad", "marcador.txt.bad.2", "marcador.txt.bad.3"}));
}

// Results that cannot be read are left as they are, neither set aside nor replaced: for
// want of permission (mode 0000, another owner) and for an error the system gives.
TEST(ScoreFile, ResultsThatCannotBeReadAreLeftAsTheyAre) {
    const TempDirectory state;
    const std::filesystem::path path = state.path / "marcador.txt";
    const std::string kept = keptText("NUMEROS 7 1 20\n");
    writeFile(path, kept);
    NoHistory none;
    {
        FaultyFileSystem faulty;
        faulty.unreadable = path.string();
        ScoreFile file(state.path, faulty);
        HistoryKeeper keeper(none, &file);
        EXPECT_EQ(keeper.earlierResults(), std::nullopt);
        EXPECT_EQ(keeper.earlierFound(), HistoryKeeper::Earlier::Unreadable);
        EXPECT_EQ(keeper.notice(), "No se pueden leer las marcas de marcador.txt.");
        EXPECT_EQ(readFile(path), kept);
    }
    std::filesystem::permissions(state.path, std::filesystem::perms(0777));
    std::filesystem::permissions(path, std::filesystem::perms::none);
    const std::string result = asOrdinaryUser([&]() -> std::string {
        ScoreFile file(state.path);
        HistoryKeeper keeper(none, &file);
        if (keeper.earlierResults()) return "read without permission";
        if (keeper.earlierFound() != HistoryKeeper::Earlier::Unreadable) return "not told unreadable";
        return "";
    });
    if (result == "skip") GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_EQ(result, "");
    std::filesystem::permissions(path, std::filesystem::perms(0600));
    EXPECT_EQ(readFile(path), kept);
    EXPECT_EQ(namesIn(state.path), (std::set<std::string>{"marcador.txt"}));
}

}  // namespace
}  // namespace kova
