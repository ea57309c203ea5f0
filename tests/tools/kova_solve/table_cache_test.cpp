/*
 * Checks that a table saved to disk loads back unchanged, and that each kind of damage makes the
 * load report nothing. The first test works on one file in a scratch directory and saves it afresh
 * between damages; the second changes the process environment to see which cache directory
 * results, then puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "kova_solve/table_cache.h"

using namespace kova;
using namespace kova::solve;

namespace {

std::filesystem::path scratchDirectory() {
    // The path is the same on every run, so leftovers are removed first; the directory is not
    // created again, which leaves that to saveTable.
    const std::filesystem::path directory = std::filesystem::path(testing::TempDir()) / "kova-solve-cache-test";
    std::filesystem::remove_all(directory);
    return directory;
}

// The XOR flips one bit, so the byte written differs from the one read. The seekp is needed
// because get() moved the position on by one.
void changeByte(const std::filesystem::path& file, std::streamoff at) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekg(at);
    const char byte = static_cast<char>(stream.get() ^ 0x10);
    stream.seekp(at);
    stream.put(byte);
}

}  // namespace

// A stored table comes back whole; a missing, damaged, cut or foreign file comes back as
// absent, so that the caller builds it again.
TEST(KovaSolveTableCache, DamagedFilesAreRefused) {
    const std::filesystem::path directory = scratchDirectory();
    const std::filesystem::path file = directory / "sub" / "t.tbl";
    std::vector<std::uint8_t> table(1000);
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i * 7 % 41);

    EXPECT_FALSE(loadTable(file, "t", table.size()));
    ASSERT_TRUE(saveTable(file, "t", table));
    EXPECT_EQ(loadTable(file, "t", table.size()), table);
    EXPECT_FALSE(loadTable(file, "u", table.size()));
    EXPECT_FALSE(loadTable(file, "t", table.size() + 1));

    const auto size = static_cast<std::streamoff>(std::filesystem::file_size(file));
    changeByte(file, size - 500);
    EXPECT_FALSE(loadTable(file, "t", table.size()));
    // Saving again before the next damage means each refusal has a single cause.
    ASSERT_TRUE(saveTable(file, "t", table));
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(size - 1));
    EXPECT_FALSE(loadTable(file, "t", table.size()));
    ASSERT_TRUE(saveTable(file, "t", table));
    std::ofstream(file, std::ios::app | std::ios::binary) << 'x';
    EXPECT_FALSE(loadTable(file, "t", table.size()));

    // Saving over a damaged file leaves no temporary file behind.
    ASSERT_TRUE(saveTable(file, "t", table));
    EXPECT_EQ(loadTable(file, "t", table.size()), table);
    // Counts the directory's entries: t.tbl alone gives 1.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(directory);
}

TEST(KovaSolveTableCache, DirectoryFollowsTheEnvironment) {
    const char* savedXdg = std::getenv("XDG_CACHE_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied because setenv may invalidate the pointers from getenv; afterwards those serve only
    // as null checks.
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = savedHome ? savedHome : "";
    setenv("XDG_CACHE_HOME", "/var/tmp/xdg", 1);
    EXPECT_EQ(cacheDirectory(), std::filesystem::path("/var/tmp/xdg/kova"));
    // A relative XDG path is passed over in favour of HOME.
    setenv("XDG_CACHE_HOME", "relative", 1);
    setenv("HOME", "/home/ana", 1);
    EXPECT_EQ(cacheDirectory(), std::filesystem::path("/home/ana/.cache/kova"));
    unsetenv("XDG_CACHE_HOME");
    unsetenv("HOME");
    EXPECT_TRUE(cacheDirectory().empty());
    if (savedXdg) setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
    if (savedHome) setenv("HOME", home.c_str(), 1);
}
