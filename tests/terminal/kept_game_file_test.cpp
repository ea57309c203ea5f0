#include <gtest/gtest.h>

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
