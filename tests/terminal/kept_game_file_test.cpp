#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "support/temp_directory.h"
#include "terminal/kept_game_file.h"

namespace kova {

namespace {

// Two programs sharing the state folder: the one that ends last is kept, a game is taken up
// by one of them only, and what one removes is only what it kept itself.
TEST(KeptGameFile, ProgramsSharingTheFolderNeverMixTheirGames) {
    TempDirectory folder;
    const std::filesystem::path state = folder.path / "state" / "kova";
    KeptGameFile first(state), second(state);
    EXPECT_FALSE(first.take());
    ASSERT_TRUE(first.keep("one"));  // the folder is made on the way
    ASSERT_TRUE(second.keep("two"));
    EXPECT_EQ(readFile(state / "partida.txt"), "two");

    EXPECT_EQ(first.take(), "two");
    EXPECT_FALSE(second.take()) << "taken up twice";
    first.discardTaken();
    EXPECT_TRUE(std::filesystem::is_empty(state)) << "nothing left behind once taken up";

    ASSERT_TRUE(first.keep("one"));
    ASSERT_TRUE(second.keep("two"));
    first.removeIfKept("one");
    EXPECT_EQ(readFile(state / "partida.txt"), "two");
    second.removeIfKept("two");
    EXPECT_FALSE(std::filesystem::exists(state / "partida.txt"));
}

// A program ended between claiming the kept game and reading it leaves it under its claim's
// name: once that program has ended, the next start takes the game up (the last kept first,
// partida.txt before any); while the claimer runs, its file stays where it is.
TEST(KeptGameFile, AGameClaimedByAProgramThatEndedComesBack) {
    TempDirectory folder;
    const std::filesystem::path kept = folder.path / "partida.txt";
    // The numbers of two processes that have ended, and of one that still runs.
    pid_t ended[2] = {};
    for (pid_t& process : ended) {
        process = fork();
        ASSERT_GE(process, 0);
        if (process == 0) _exit(0);
    }
    for (const pid_t process : ended) ASSERT_EQ(waitpid(process, nullptr, 0), process);
    const pid_t running = getppid();
    const auto claimedBy = [&](pid_t process) { return kept.string() + ".taken-" + std::to_string(process); };

    writeFile(claimedBy(running), "held");
    writeFile(claimedBy(ended[0]), "older");
    writeFile(claimedBy(ended[1]), "newer");
    std::filesystem::last_write_time(claimedBy(ended[0]),
                                     std::filesystem::last_write_time(claimedBy(ended[1])) - std::chrono::hours(1));
    writeFile(kept, "kept");
    KeptGameFile file(folder.path);
    EXPECT_EQ(file.take(), "kept");
    file.discardTaken();
    EXPECT_EQ(file.take(), "newer");
    file.discardTaken();
    EXPECT_EQ(file.take(), "older");
    EXPECT_EQ(file.setAside(), "partida.txt.bad");
    EXPECT_FALSE(file.take()) << "taken from a program still running";
    EXPECT_EQ(readFile(claimedBy(running)), "held");

    // A claim an earlier process of this program's number left is never overwritten: this
    // start takes up nothing, and a later one (of another number) both games.
    writeFile(kept, "kept");
    writeFile(claimedBy(getpid()), "mine");
    EXPECT_FALSE(file.take());
    EXPECT_EQ(readFile(kept), "kept");
    EXPECT_EQ(readFile(claimedBy(getpid())), "mine");
}

TEST(KeptGameFile, ADamagedGameIsSetAsideBesideIt) {
    TempDirectory folder;
    KeptGameFile file(folder.path);
    writeFile(folder.path / "partida.txt", "damaged");
    EXPECT_EQ(file.take(), "damaged");
    EXPECT_EQ(file.setAside(), "partida.txt.bad");
    EXPECT_EQ(readFile(folder.path / "partida.txt.bad"), "damaged");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "partida.txt"));
    // No folder known: nothing kept, nothing taken.
    KeptGameFile nowhere{std::filesystem::path()};
    EXPECT_FALSE(nowhere.keep("x"));
    EXPECT_FALSE(nowhere.take());
}

}  // namespace

}  // namespace kova
