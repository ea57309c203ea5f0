#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/atomic_file.h"
#include "platform/directories.h"
#include "platform/signal_guard.h"
#include "support/faulty_file_system.h"
#include "support/file_attributes.h"
#include "support/temp_directory.h"

namespace kova::platform {

namespace {

std::size_t entriesIn(const std::filesystem::path& directory) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(directory), {}));
}

// A whole-file write creates the file or replaces it in one step, keeping its permissions
// and the link that leads to it, and leaves nothing else behind; a directory in its place
// is refused and left alone.
TEST(AtomicFile, WritesTheWholeFileInOneStep) {
    const TempDirectory directory;
    FileSystem& files = systemFileSystem();
    ASSERT_TRUE(writeFileAtomically(files, "state", "first"));
    EXPECT_EQ(readFile("state"), "first");
    ASSERT_EQ(chmod("state", 0600), 0);
    ASSERT_EQ(symlink("state", "link"), 0);
    ASSERT_TRUE(writeFileAtomically(files, "link", "second, longer"));
    EXPECT_TRUE(std::filesystem::is_symlink("link"));
    EXPECT_EQ(readFile("state"), "second, longer");
    struct stat status {};
    ASSERT_EQ(stat("state", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(entriesIn("."), 2u);

    std::filesystem::create_directory("folder");
    EXPECT_FALSE(writeFileAtomically(files, "folder", "x"));
    EXPECT_TRUE(std::filesystem::is_directory("folder"));
    EXPECT_FALSE(writeFileAtomically(files, "missing/state", "x"));
    EXPECT_EQ(entriesIn("."), 3u);
}

// The new file takes the old one's extended attributes and its access control list, and
// none that the folder's default list would give a new file; where the list cannot be kept,
// the old file stays as it was. Skipped only where the file system keeps neither.
TEST(AtomicFile, TheNewFileKeepsTheOldOnesAttributesAndAccessList) {
    const TempDirectory directory;
    EXPECT_TRUE(haveAccessListTools()) << "setfacl and getfacl (Debian's acl) are needed";
    FileSystem& files = systemFileSystem();
    writeFile("state", "old");
    const bool user = setUserAttribute("state", "user.origin", "kept");
    const bool lists = setAccessList("-m u:nobody:rw,g::r state");
    if (!user && !lists) GTEST_SKIP() << "the test folder's file system keeps neither attributes nor lists";
    const std::string list = accessListOf("state");
    const ino_t before = inodeOf("state");
    ASSERT_TRUE(writeFileAtomically(files, "state", "new"));
    EXPECT_EQ(readFile("state"), "new");
    EXPECT_NE(inodeOf("state"), before) << "written in place";
    if (user) {
        EXPECT_EQ(attributeOf("state", "user.origin"), "kept");
    }
    EXPECT_EQ(accessListOf("state"), list);

    FaultyFileSystem refusing;
    refusing.refuseAccessList = true;
    EXPECT_FALSE(writeFileAtomically(refusing, "state", "newer"));
    EXPECT_EQ(readFile("state"), "new");
    EXPECT_EQ(entriesIn("."), 1u);

    if (lists) {
        std::filesystem::create_directory("shared");
        ASSERT_TRUE(setAccessList("-d -m u:nobody:rwx shared"));
        writeFile("shared/state", "old");
        ASSERT_TRUE(setAccessList("-b shared/state"));
        const std::string plain = accessListOf("shared/state");
        ASSERT_TRUE(writeFileAtomically(files, "shared/state", "new"));
        EXPECT_EQ(accessListOf("shared/state"), plain) << "the folder's default list taken on";
    }
}

TEST(Directories, StateDirectoryFollowsXdgThenHome) {
    const auto keep = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto xdg = keep("XDG_STATE_HOME");
    const auto home = keep("HOME");
    // Without an absolute HOME, the home of the user's entry in the password database.
    const passwd* entry = getpwuid(getuid());
    const std::string own = entry && entry->pw_dir && entry->pw_dir[0] == '/'
                                ? std::string(entry->pw_dir) + "/.local/state/kova"
                                : std::string();
    const struct {
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/var/tmp/state", "/home/ana", "/var/tmp/state/kova"},
        {"relative", "/home/ana", "/home/ana/.local/state/kova"},
        {"", "/home/ana", "/home/ana/.local/state/kova"},
        {nullptr, "/home/ana", "/home/ana/.local/state/kova"},
        {nullptr, nullptr, own},
        {nullptr, "", own},
        {"state", "ana", own},
    };
    for (const auto& c : cases) {
        c.xdg ? setenv("XDG_STATE_HOME", c.xdg, 1) : unsetenv("XDG_STATE_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(stateDirectory(), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
    xdg ? setenv("XDG_STATE_HOME", xdg->c_str(), 1) : unsetenv("XDG_STATE_HOME");
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
}

volatile sig_atomic_t gTerminated = 0;

// An ending signal inside the guard waits until the guard ends; a wait inside it ends as
// soon as one comes.
TEST(EndSignalGuard, HoldsEndingSignalsBackUntilItEnds) {
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = [](int) { gTerminated = 1; };
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &previous);
    gTerminated = 0;
    {
        EndSignalGuard guard;
        EXPECT_FALSE(guard.waitFor(std::chrono::milliseconds(20)));
        raise(SIGTERM);
        EXPECT_EQ(gTerminated, 0);
        EXPECT_TRUE(guard.endSignalWaiting());
        const auto began = std::chrono::steady_clock::now();
        EXPECT_TRUE(guard.waitFor(std::chrono::seconds(5)));
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
        EXPECT_EQ(gTerminated, 0);
    }
    EXPECT_EQ(gTerminated, 1);
    sigaction(SIGTERM, &previous, nullptr);
}

}  // namespace

}  // namespace kova::platform
