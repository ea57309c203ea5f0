#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/ordinary_user.h"
#include "support/temp_directory.h"
#include "stores/kept_game_file.h"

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
    EXPECT_EQ(second.refusal(), KeptGameRefusal::None);
    first.discardTaken();
    EXPECT_TRUE(std::filesystem::is_empty(state)) << "nothing left behind once taken up";

    ASSERT_TRUE(first.keep("one"));
    ASSERT_TRUE(second.keep("two"));
    first.removeIfKept("one");
    EXPECT_EQ(readFile(state / "partida.txt"), "two");
    second.removeIfKept("two");
    EXPECT_FALSE(std::filesystem::exists(state / "partida.txt"));
}

// A process that holds the claim `name` locked until the returned pipe is closed.
struct ClaimHolder {
    pid_t process = -1;
    int release = -1;

    explicit ClaimHolder(const std::filesystem::path& name) {
        int ready[2], done[2];
        if (::pipe(ready) != 0 || ::pipe(done) != 0) return;
        process = fork();
        if (process == 0) {
            ::close(done[1]);
            const int file = ::open(name.c_str(), O_RDONLY);
            const bool locked = file >= 0 && ::flock(file, LOCK_EX) == 0;
            if (::write(ready[1], locked ? "y" : "n", 1) != 1) _exit(1);
            char byte;
            while (::read(done[0], &byte, 1) > 0) {
            }
            _exit(0);
        }
        char answer = 'n';
        if (::read(ready[0], &answer, 1) != 1 || answer != 'y') process = -1;
        ::close(ready[0]);
        ::close(ready[1]);
        ::close(done[0]);
        release = done[1];
    }
    ~ClaimHolder() {
        ::close(release);
        if (process > 0) waitpid(process, nullptr, 0);
    }
};

// A program ended between claiming the kept game and reading it leaves it under its claim's
// name. A claim that no running program holds locked is taken up at the next start (the
// last kept first, partida.txt before any): that of a process that ended, that of a
// process number a program that is no kova now has, that of an earlier process of this
// one's number (in a sandbox, every program may be process 1). A claim a running program
// holds locked stays where it is.
TEST(KeptGameFile, AClaimNoRunningProgramHoldsComesBack) {
    TempDirectory folder;
    const std::filesystem::path kept = folder.path / "partida.txt";
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const auto claimedBy = [&](pid_t process) { return kept.string() + ".taken-" + std::to_string(process); };

    writeFile(claimedBy(ended), "oldest");
    writeFile(claimedBy(getppid()), "older");  // a running process, not holding it
    writeFile(claimedBy(getpid()), "newer");
    const auto now = std::filesystem::last_write_time(claimedBy(getpid()));
    std::filesystem::last_write_time(claimedBy(ended), now - std::chrono::hours(2));
    std::filesystem::last_write_time(claimedBy(getppid()), now - std::chrono::hours(1));
    writeFile(kept.string() + ".taken-1", "held");
    const ClaimHolder holder(kept.string() + ".taken-1");
    ASSERT_GT(holder.process, 0);
    writeFile(kept, "kept");

    KeptGameFile file(folder.path);
    for (const char* expected : {"kept", "newer", "older", "oldest"}) {
        EXPECT_EQ(file.take(), expected);
        file.discardTaken();
    }
    EXPECT_FALSE(file.take()) << "taken from a program that holds it";
    EXPECT_EQ(file.refusal(), KeptGameRefusal::None);
    EXPECT_EQ(readFile(kept.string() + ".taken-1"), "held");
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) left.insert(entry.path().filename());
    EXPECT_EQ(left, std::set<std::string>{"partida.txt.taken-1"});
}

// Sixteen programs start at once, with a kept game and two left-over claims: each game is
// taken up by one of them, once.
TEST(KeptGameFile, ProgramsStartingAtOnceTakeEachGameOnce) {
    TempDirectory folder;
    const std::filesystem::path kept = folder.path / "partida.txt";
    for (int round = 0; round < 5; ++round) {
        writeFile(kept, "kept");
        writeFile(kept.string() + ".taken-999999", "left");
        writeFile(kept.string() + ".taken-" + std::to_string(getpid()), "mine");
        int start[2], answers[2];
        ASSERT_EQ(::pipe(start), 0);
        ASSERT_EQ(::pipe(answers), 0);
        std::vector<pid_t> programs;
        for (int i = 0; i < 16; ++i) {
            const pid_t program = fork();
            ASSERT_GE(program, 0);
            if (program == 0) {
                ::close(start[1]);
                char byte;
                if (::read(start[0], &byte, 1) != 0) _exit(1);  // all go when the pipe closes
                KeptGameFile file(folder.path);
                std::string taken;
                while (const std::optional<std::string> text = file.take()) {
                    taken += *text + "\n";
                    file.discardTaken();
                }
                _exit(::write(answers[1], taken.data(), taken.size()) == static_cast<ssize_t>(taken.size()) ? 0 : 1);
            }
            programs.push_back(program);
        }
        ::close(start[0]);
        ::close(answers[1]);
        ::close(start[1]);
        std::string taken;
        char buffer[256];
        for (ssize_t got; (got = ::read(answers[0], buffer, sizeof buffer)) > 0;) taken.append(buffer, got);
        ::close(answers[0]);
        for (const pid_t program : programs) {
            int status = 0;
            ASSERT_EQ(waitpid(program, &status, 0), program);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::multiset<std::string> games;
        for (std::size_t at = 0, end; (end = taken.find('\n', at)) != std::string::npos; at = end + 1)
            games.insert(taken.substr(at, end - at));
        EXPECT_EQ(games, (std::multiset<std::string>{"kept", "left", "mine"})) << "round " << round;
        EXPECT_TRUE(std::filesystem::is_empty(folder.path)) << "round " << round;
    }
}

TEST(KeptGameFile, ADamagedGameIsSetAsideBesideItNeverOverAnEarlierOne) {
    TempDirectory folder;
    KeptGameFile file(folder.path);
    for (const char* aside : {"partida.txt.bad", "partida.txt.bad.2", "partida.txt.bad.3"}) {
        writeFile(folder.path / "partida.txt", std::string("damaged ") + aside);
        EXPECT_EQ(file.take(), std::string("damaged ") + aside);
        EXPECT_EQ(file.setAside(), aside);
    }
    for (const char* aside : {"partida.txt.bad", "partida.txt.bad.2", "partida.txt.bad.3"})
        EXPECT_EQ(readFile(folder.path / aside), std::string("damaged ") + aside);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "partida.txt"));
    // No folder known: nothing kept, nothing taken, and a message names where it would be.
    KeptGameFile nowhere{std::filesystem::path()};
    EXPECT_FALSE(nowhere.keep("x"));
    EXPECT_FALSE(nowhere.take());
    EXPECT_EQ(nowhere.shownPath(), "$XDG_STATE_HOME/kova/partida.txt");
}

// The kept game is the program's own file: a symbolic link in its place is replaced itself,
// and the file it leads to is never written.
TEST(KeptGameFile, KeepingReplacesALinkNeverTheFileItLeadsTo) {
    TempDirectory folder;
    writeFile(folder.path / "elsewhere.txt", "the player's own");
    std::filesystem::create_symlink(folder.path / "elsewhere.txt", folder.path / "partida.txt");
    KeptGameFile file(folder.path);
    ASSERT_TRUE(file.keep("game"));
    EXPECT_EQ(readFile(folder.path / "elsewhere.txt"), "the player's own");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder.path / "partida.txt")));
    EXPECT_EQ(file.take(), "game");
}

// A kept game that cannot be read (mode 0000) or taken away (a folder that takes no
// change) is left where it was and the store says why; --nueva cannot drop it either.
// Kept over, an unreadable one gives way to a file of the program's own permissions.
TEST(KeptGameFile, AGameThatCannotBeReadOrTakenAwayIsLeftWhereItWas) {
    TempDirectory folder;
    const std::filesystem::path state = folder.path / "kova";
    std::filesystem::create_directory(state);
    std::filesystem::permissions(folder.path, std::filesystem::perms(0755));
    std::filesystem::permissions(state, std::filesystem::perms(0777));
    const std::filesystem::path kept = state / "partida.txt";
    writeFile(kept, "unreadable");
    std::filesystem::permissions(kept, std::filesystem::perms::none);
    const std::string unreadable = asOrdinaryUser([&]() -> std::string {
        KeptGameFile file(state);
        if (file.take()) return "an unreadable game was taken up";
        if (file.refusal() != KeptGameRefusal::Unreadable) return "not said to be unreadable";
        ::umask(022);
        if (!file.keep("new")) return "could not keep over it";
        return "";
    });
    if (unreadable == "skip") GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_EQ(unreadable, "");
    EXPECT_EQ(readFile(kept), "new");
    EXPECT_EQ(std::filesystem::status(kept).permissions(), std::filesystem::perms(0644));

    std::filesystem::permissions(state, std::filesystem::perms(0555));
    const std::string readOnly = asOrdinaryUser([&]() -> std::string {
        KeptGameFile file(state);
        if (file.take()) return "taken up from a folder that takes no change";
        if (file.refusal() != KeptGameRefusal::FolderNotWritable) return "not said to be in a folder without leave";
        file.drop();
        if (file.refusal() != KeptGameRefusal::FolderNotWritable) return "--nueva does not say why it stays";
        return "";
    });
    std::filesystem::permissions(state, std::filesystem::perms(0755));
    EXPECT_EQ(readOnly, "");
    EXPECT_EQ(readFile(kept), "new");
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(state)) left.insert(entry.path().filename());
    EXPECT_EQ(left, std::set<std::string>{"partida.txt"});
}

// --nueva drops every game kept, claims left over too, and those it cannot read.
TEST(KeptGameFile, DroppingRemovesEveryKeptGame) {
    TempDirectory folder;
    writeFile(folder.path / "partida.txt", "kept");
    writeFile(folder.path / "partida.txt.taken-999999", "left");
    KeptGameFile file(folder.path);
    file.drop();
    EXPECT_EQ(file.refusal(), KeptGameRefusal::None);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

}  // namespace

}  // namespace kova
