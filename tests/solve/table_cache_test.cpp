#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <optional>
#include <set>

#include "solve/standard_tables.h"
#include "solve/table_cache.h"

using namespace kova;
using namespace kova::solve;

namespace {

// A fresh directory of the running test's own, since CTest runs the tests side by side.
std::filesystem::path scratchDirectory() {
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::path directory = std::filesystem::path(testing::TempDir()) / ("kova-solve-cache-test-" + test);
    std::filesystem::remove_all(directory);
    return directory;
}

// Sets an environment variable (unsets it for null) for the life of a test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old) previous_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { previous_ ? setenv(name_, previous_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// A process number that no process has: one that has just ended.
pid_t endedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

std::set<std::string> namesIn(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
    return names;
}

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
    ASSERT_TRUE(saveTable(file, "t", table));
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(size - 1));
    EXPECT_FALSE(loadTable(file, "t", table.size()));
    ASSERT_TRUE(saveTable(file, "t", table));
    std::ofstream(file, std::ios::app | std::ios::binary) << 'x';
    EXPECT_FALSE(loadTable(file, "t", table.size()));

    // Saving over a damaged file leaves no temporary file behind: only the table and the
    // record of its check.
    ASSERT_TRUE(saveTable(file, "t", table));
    EXPECT_EQ(loadTable(file, "t", table.size()), table);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"t.tbl", "t.tbl.ok"}));

    // A table checked once is trusted while the file is the same; one changed in place is
    // checked again and refused, even with its modification time put back.
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    changeByte(file, size - 7);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_FALSE(loadTable(file, "t", table.size()));
    // Without the record of the check, a sound table is checked whole and loads.
    ASSERT_TRUE(saveTable(file, "t", table));
    std::filesystem::remove(file.string() + ".ok");
    EXPECT_EQ(loadTable(file, "t", table.size()), table);
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".ok"));
    std::filesystem::remove_all(directory);
}

// A FIFO or a directory in a table's place is no table: it is neither waited on nor read,
// and saving replaces a FIFO.
TEST(KovaSolveTableCache, OtherKindsOfFileAreNoTable) {
    const std::filesystem::path directory = scratchDirectory();
    std::filesystem::create_directories(directory);
    const std::filesystem::path fifo = directory / "fifo.tbl";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto load = std::async(std::launch::async, [&] { return loadTable(fifo, "fifo", 10).has_value(); });
    ASSERT_EQ(load.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "loadTable waits on a FIFO";
    EXPECT_FALSE(load.get());
    const std::vector<std::uint8_t> table(10, 3);
    ASSERT_TRUE(saveTable(fifo, "fifo", table));
    EXPECT_EQ(loadTable(fifo, "fifo", 10), table);

    std::filesystem::create_directory(directory / "dir.tbl");
    EXPECT_FALSE(loadTable(directory / "dir.tbl", "dir", 10));
    EXPECT_FALSE(saveTable(directory / "dir.tbl", "dir", table));

    std::string reason;
    EXPECT_TRUE(cacheWritable(directory / "new", reason));
    EXPECT_FALSE(cacheWritable(fifo / "below", reason));
    EXPECT_FALSE(reason.empty());
    std::filesystem::remove_all(directory);
}

TEST(KovaSolveTableCache, DirectoryFollowsTheEnvironment) {
    const char* savedXdg = std::getenv("XDG_CACHE_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = savedHome ? savedHome : "";
    setenv("XDG_CACHE_HOME", "/var/tmp/xdg", 1);
    EXPECT_EQ(cacheDirectory(), std::filesystem::path("/var/tmp/xdg/kova"));
    setenv("XDG_CACHE_HOME", "relative", 1);
    setenv("HOME", "/home/ana", 1);
    EXPECT_EQ(cacheDirectory(), std::filesystem::path("/home/ana/.cache/kova"));
    unsetenv("XDG_CACHE_HOME");
    unsetenv("HOME");
    EXPECT_TRUE(cacheDirectory().empty());
    if (savedXdg) setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
    if (savedHome) setenv("HOME", home.c_str(), 1);
}

// What a run that ended part way left in the cache (temporary tables, their check records,
// the writability probe) is removed by the next run that uses the cache, unless the process
// that made it still runs; nothing else is touched.
TEST(KovaSolveTableCache, TemporariesOfEndedRunsAreRemoved) {
    const std::filesystem::path directory = scratchDirectory();
    const ScopedVariable cache("XDG_CACHE_HOME", directory.c_str());
    const std::filesystem::path tables = directory / "kova";
    std::filesystem::create_directories(tables);
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(getppid());
    for (const std::string& name : {"patron-01.tbl.tmp" + ended, "colores.tbl.ok.tmp" + ended, ".probe" + ended,
                                    "colores.tbl.tmp" + running, "notes.txt.tmp" + ended, "colores.tbl.tmpx" + ended})
        std::ofstream(tables / name) << "partial";
    TableEvents events;
    const auto table = cachedTable(TableJob{"t", 0, 0, {}}, 4, events, [](const LevelProgress&) { return std::vector<std::uint8_t>(4, 1); });
    ASSERT_TRUE(table);
    EXPECT_EQ(namesIn(tables), (std::set<std::string>{"colores.tbl.tmp" + running, "notes.txt.tmp" + ended,
                                                      "colores.tbl.tmpx" + ended, "t.tbl", "t.tbl.ok"}));
    std::filesystem::remove_all(directory);
}

// A copied table is the file as it was when loaded: cutting the file or writing over it
// afterwards changes nothing. It is checked as a mapped one is: a file changed in place
// since its check is refused, even with its modification time put back.
TEST(KovaSolveTableCache, CopiedTablesDoNotFollowTheFile) {
    const std::filesystem::path directory = scratchDirectory();
    const std::filesystem::path file = directory / "t.tbl";
    std::vector<std::uint8_t> table(100000);
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i * 13 % 37);
    ASSERT_TRUE(saveTable(file, "t", table));
    const auto copied = loadTable(file, "t", table.size(), TableLoad::Copied);
    ASSERT_TRUE(copied);
    EXPECT_EQ(*copied, table);

    std::vector<char> zeros(table.size() / 2);
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    EXPECT_EQ(*copied, table);
    std::filesystem::resize_file(file, 0);
    EXPECT_EQ(*copied, table);

    ASSERT_TRUE(saveTable(file, "t", table));
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    changeByte(file, 4000);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_FALSE(loadTable(file, "t", table.size(), TableLoad::Copied));
    ASSERT_TRUE(saveTable(file, "t", table));
    EXPECT_EQ(loadTable(file, "t", table.size(), TableLoad::Copied), table);
    std::filesystem::remove_all(directory);
}

// A mapped table whose file is cut while in use ends the program with a message and status
// 1, not with the fault.
TEST(KovaSolveTableCacheDeathTest, MappedTableCutWhileInUseEndsTheProgramWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path directory = scratchDirectory();
    const std::filesystem::path file = directory / "t.tbl";
    const std::vector<std::uint8_t> table(1 << 20, 5);
    ASSERT_TRUE(saveTable(file, "t", table));
    EXPECT_EXIT(
        {
            exitOnCutTable("kova-solve");
            const auto mapped = loadTable(file, "t", table.size());
            if (!mapped) std::_Exit(3);
            std::filesystem::resize_file(file, 0);
            volatile std::uint8_t last = (*mapped)[table.size() - 1];
            (void)last;
            std::_Exit(4);
        },
        testing::ExitedWithCode(1), "kova-solve: una tabla de distancias ha cambiado en el disco mientras se usaba");
    std::filesystem::remove_all(directory);
}
