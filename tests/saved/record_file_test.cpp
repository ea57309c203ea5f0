#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "saved/record_file.h"
#include "puzzle/layouts.h"
#include "puzzle/piece_styles.h"
#include "saved/record_format.h"
#include "saved/record_reader.h"
#include "support/faulty_file_system.h"
#include "support/file_attributes.h"
#include "support/temp_directory.h"

namespace kova {

namespace {

// A record appended through the system's files, as the game appends it.
bool appendRecordFile(const char* path, std::string_view record) {
    return kova::appendRecordFile(platform::systemFileSystem(), path, record);
}

// Longer than the 128 bytes the end-of-file mark rule looks back over, like every record.
const std::string kRecord = "REC" + std::string(150, 'r') + "\r\n";
constexpr const char* kFile = "kova.txt";

std::string filler(std::size_t count) { return std::string(count, '.'); }

TEST(RecordFile, CreatesTheFileAndAppendsInOrder) {
    const TempDirectory directory;
    const mode_t previousMask = umask(022);
    EXPECT_TRUE(appendRecordFile(kFile, kRecord));
    umask(previousMask);
    struct stat status {};
    ASSERT_EQ(stat(kFile, &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);

    EXPECT_TRUE(appendRecordFile(kFile, "second" + kRecord));
    EXPECT_EQ(readFile(kFile), kRecord + "second" + kRecord);
}

TEST(RecordFile, EndOfFileMarkInTheLast128BytesIsOverwritten) {
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"no mark", "old\r\n", "old\r\n" + kRecord},
        {"mark at the end", "old\r\n\x1A", "old\r\n" + kRecord},
        {"first of two marks", "old\x1Ajunk\x1Amore", "old\r\n" + kRecord},
        {"mark first in the window", filler(100) + "\r\n\x1A" + filler(127), filler(100) + "\r\n" + kRecord},
        {"mark just outside the window", filler(100) + "\x1A" + filler(126) + "\r\n",
         filler(100) + "\x1A" + filler(126) + "\r\n" + kRecord},
        {"outside and inside", "\x1A" + filler(150) + "\r\n\x1A" + filler(5), "\x1A" + filler(150) + "\r\n" + kRecord},
        // The record starts on a line of its own, whatever the last line lacks.
        {"no final line end", "old", "old\r\n" + kRecord},
        {"final CR without LF", "old\r", "old\r\n" + kRecord},
        {"final LF alone", "old\n", "old\n" + kRecord},
    };
    for (const auto& c : cases) {
        const TempDirectory directory;
        writeFile(kFile, c.before);
        EXPECT_TRUE(appendRecordFile(kFile, kRecord)) << c.name;
        EXPECT_EQ(readFile(kFile), c.after) << c.name;
    }
}

TEST(RecordFile, FailuresAreReportedAndLeaveTheFileAsItWas) {
    {
        const TempDirectory directory;
        std::filesystem::create_directory(kFile);
        EXPECT_FALSE(appendRecordFile(kFile, kRecord));
        EXPECT_TRUE(std::filesystem::is_directory(kFile));
    }
    // A full disk.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(appendRecordFile("/dev/full", kRecord));
    }

    // A write that runs out of room part way, here through the file size limit (which holds
    // for root too): what got out is dropped and what the mark rule removed comes back.
    // With no file before, the failed save removes the file it created.
    for (const std::string& before : {filler(140), filler(130) + "\x1A" + "tail\r\n", std::string()}) {
        const TempDirectory directory;
        if (!before.empty()) writeFile(kFile, before);
        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit small = previous;
        small.rlim_cur = before.empty() ? 100 : 200;
        const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool saved = appendRecordFile(kFile, kRecord);
        setrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, previousHandler);
        EXPECT_FALSE(saved);
        EXPECT_EQ(std::filesystem::exists(kFile), !before.empty());
        if (!before.empty()) {
            EXPECT_EQ(readFile(kFile), before);
        }
    }
}

// Several processes save at once onto a file that ends in an end-of-file mark, round after
// round: every record must be there exactly once, whole, after the text before the mark.
TEST(RecordFile, ConcurrentSavesFromSeveralProcessesAreAllKept) {
    constexpr int kWriters = 6;
    constexpr int kRecordsEach = 4;
    constexpr int kRounds = 60;
    const TempDirectory directory;
    // The record of `writer`'s `index`th save: as long as every other, and unmistakable.
    const auto recordOf = [](int writer, int index) {
        return "W" + std::to_string(writer) + "-" + std::to_string(index) + std::string(200, 'r') + "\r\n";
    };
    int lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        writeFile(kFile, "old\r\n\x1A");
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<pid_t> writers;
        for (int writer = 0; writer < kWriters; ++writer) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // All start together, once the parent closes its end of the pipe.
                close(start[1]);
                char ignored;
                while (read(start[0], &ignored, 1) > 0) {
                }
                bool saved = true;
                for (int index = 0; index < kRecordsEach; ++index) saved = appendRecordFile(kFile, recordOf(writer, index)) && saved;
                _exit(saved ? 0 : 1);
            }
            writers.push_back(pid);
        }
        close(start[0]);
        close(start[1]);
        for (pid_t pid : writers) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save reported failure, round " << round;
        }

        const std::string file = readFile(kFile);
        ASSERT_TRUE(file.starts_with("old\r\n")) << "round " << round;
        std::multiset<std::string> found;
        const std::size_t recordSize = recordOf(0, 0).size();
        for (std::size_t at = 5; at < file.size(); at += recordSize) found.insert(file.substr(at, recordSize));
        std::multiset<std::string> expected;
        for (int writer = 0; writer < kWriters; ++writer)
            for (int index = 0; index < kRecordsEach; ++index) expected.insert(recordOf(writer, index));
        std::vector<std::string> missing;
        std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(), std::back_inserter(missing));
        lost += static_cast<int>(missing.size());
        EXPECT_EQ(found.size(), expected.size()) << "round " << round << ": a record torn or doubled";
    }
    EXPECT_EQ(lost, 0) << "records lost of " << kRounds * kWriters * kRecordsEach;
}

// Another program's lock on the file is waited for, but not for ever: a save fails once
// it has waited a few seconds, and leaves the file as it was.
TEST(RecordFile, WaitsForAnotherWritersLockForAFewSecondsOnly) {
    const TempDirectory directory;
    writeFile(kFile, "old\r\n");
    int other = open(kFile, O_RDONLY);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    using Clock = std::chrono::steady_clock;
    auto began = Clock::now();
    auto save = std::async(std::launch::async, [] { return appendRecordFile(kFile, kRecord); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    flock(other, LOCK_UN);
    EXPECT_TRUE(save.get());
    EXPECT_GE(Clock::now() - began, std::chrono::milliseconds(300));
    EXPECT_EQ(readFile(kFile), "old\r\n" + kRecord);

    // The save put a new file in the old one's place: the other program locks that one.
    close(other);
    other = open(kFile, O_RDONLY);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    began = Clock::now();
    EXPECT_FALSE(appendRecordFile(kFile, "second" + kRecord));
    const auto waited = Clock::now() - began;
    EXPECT_GE(waited, std::chrono::seconds(2));
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_EQ(readFile(kFile), "old\r\n" + kRecord);
    close(other);
}

// A pipe or device in the file's place is refused at once, whether or not anything reads
// it: a reader that never reads would otherwise hold the save, and the game, for ever.
TEST(RecordFile, OnlyARegularFileTakesRecords) {
    const TempDirectory directory;
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    ASSERT_EQ(mkfifo("stalled", 0600), 0);
    ASSERT_EQ(symlink("/dev/null", "null"), 0);
    // The stalled reader: open, its pipe full, never reading.
    const int reader = open("stalled", O_RDONLY | O_NONBLOCK);
    const int filling = open("stalled", O_WRONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(filling, 0);
    const std::string chunk(4096, 'f');
    while (write(filling, chunk.data(), chunk.size()) > 0) {
    }
    for (const char* name : {"fifo", "stalled", "null"}) {
        auto save = std::async(std::launch::async, [name] { return appendRecordFile(name, kRecord); });
        if (save.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            // Unblock the writer so that the test can end.
            std::string drain(1 << 16, '\0');
            while (save.wait_for(std::chrono::milliseconds(10)) == std::future_status::timeout) read(reader, drain.data(), drain.size());
            ADD_FAILURE() << name << ": the save waited for the reader";
            continue;
        }
        EXPECT_FALSE(save.get()) << name;
    }
    close(filling);
    close(reader);
}

// A signal that would end the program while a record is written comes only once the
// record is whole: the file then holds all of it or, when the signal came first, none.
TEST(RecordFile, EndSignalDuringTheSaveLeavesNoPartRecord) {
    const std::string record = "REC" + std::string(32 << 20, 'r') + "\r\n";
    // How long one save takes here, to spread the signals over it.
    const auto began = std::chrono::steady_clock::now();
    {
        const TempDirectory directory;
        ASSERT_TRUE(appendRecordFile(kFile, record));
    }
    const auto saveTime = std::chrono::steady_clock::now() - began;
    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds; ++round) {
        const TempDirectory directory;
        writeFile(kFile, "old\r\n");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            signal(SIGTERM, SIG_DFL);
            write(ready[1], "g", 1);
            appendRecordFile(kFile, record);
            _exit(0);
        }
        char go;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        // A little later each round, to fall somewhere inside the save.
        std::this_thread::sleep_for(saveTime * round / kRounds);
        kill(saver, SIGTERM);
        int status = 0;
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        close(ready[0]);
        close(ready[1]);
        const auto size = std::filesystem::file_size(kFile);
        EXPECT_TRUE(size == 5 || size == 5 + record.size()) << "round " << round << ": " << size << " bytes";
    }
}

// What a clean save of `record` makes of a file holding `before` (none when nullopt).
std::string savedOnto(const std::optional<std::string>& before, const std::string& record) {
    const TempDirectory scratch;
    if (before) writeFile(kFile, *before);
    EXPECT_TRUE(appendRecordFile(kFile, record));
    return readFile(kFile);
}

std::size_t entriesIn(const std::filesystem::path& directory) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(directory), {}));
}

// Every step of a save fails in turn, and in turn the process is killed just before it.
// Whatever the step, the file is the old one or the old one with the record, never a part
// of it; a save that reports failure left the old one; nothing is left beside the file;
// and the next save works and keeps all there is.
TEST(RecordFile, AFaultOrAKillAtAnyStepLeavesTheOldFileOrTheNew) {
    const struct {
        const char* name;
        std::optional<std::string> before;
    } cases[] = {
        {"a file of records", "old\r\n"},
        {"an end-of-file mark", "old\r\n\x1A" + filler(20)},
        {"no file", std::nullopt},
    };
    for (const auto& c : cases) {
        int steps = 0;
        {
            const TempDirectory directory;
            if (c.before) writeFile(kFile, *c.before);
            FaultyFileSystem counting;
            ASSERT_TRUE(appendRecordFile(counting, kFile, kRecord)) << c.name;
            steps = counting.calls;
        }
        const std::string saved = savedOnto(c.before, kRecord);
        const std::string oldThenNext = savedOnto(c.before, "next" + kRecord);
        const std::string newThenNext = savedOnto(saved, "next" + kRecord);
        for (const bool kill : {false, true}) {
            for (int step = 1; step <= steps; ++step) {
                const std::string what = std::string(c.name) + (kill ? ", killed before step " : ", step ") +
                                         std::to_string(step) + " of " + std::to_string(steps) + " failing";
                const TempDirectory directory;
                if (c.before) writeFile(kFile, *c.before);
                bool reported = false;
                if (kill) {
                    const pid_t saver = fork();
                    ASSERT_GE(saver, 0);
                    if (saver == 0) {
                        FaultyFileSystem faulty(step, true);
                        _exit(appendRecordFile(faulty, kFile, kRecord) ? 0 : 1);
                    }
                    int status = 0;
                    ASSERT_EQ(waitpid(saver, &status, 0), saver);
                    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << what;
                } else {
                    FaultyFileSystem faulty(step);
                    reported = appendRecordFile(faulty, kFile, kRecord);
                }
                const bool exists = std::filesystem::exists(kFile);
                const std::string now = exists ? readFile(kFile) : std::string();
                const bool isNew = exists && now == saved;
                // A missing file may have become an empty one: no records either way.
                const bool isOld = c.before ? exists && now == *c.before : now.empty();
                EXPECT_TRUE(isNew || isOld) << what << ": the file holds " << now.size() << " bytes";
                if (!kill) {
                    EXPECT_EQ(isNew, reported) << what;
                }
                EXPECT_EQ(entriesIn(directory.path), exists ? 1u : 0u) << what << ": something left beside the file";

                ASSERT_TRUE(appendRecordFile(kFile, "next" + kRecord)) << what;
                EXPECT_EQ(readFile(kFile), isNew ? newThenNext : oldThenNext) << what;
                EXPECT_EQ(entriesIn(directory.path), 1u) << what;
            }
        }
    }
}

// kill -9 at random instants while one process after another saves record after record:
// the file always holds whole records only, each once and in order, which the record
// reader takes without a fault, and the next save cleans up whatever a kill left beside it.
TEST(RecordFile, KillsAtRandomInstantsLeaveOnlyWholeRecords) {
    const TempDirectory directory;
    // Real records of different lengths, as the study saves them.
    std::vector<std::string> records;
    const std::string_view moves[] = {"x+", "y+", "x-", "y-"};
    for (int index = 0; index < 400; ++index) {
        Board position = boardFromGrid(layoutsOf(Puzzle::Numbers).start);
        BarOffsets offsets;
        std::vector<std::string_view> operators;
        for (int move = 0; move < (index * 7) % 60; ++move) {
            const std::string_view op = moves[(move + index) % 4];
            if (!isMoveAllowed(op, offsets)) continue;
            applyMove(position, offsets, op);
            operators.push_back(op);
        }
        records.push_back(buildOperatorRecord("S" + std::to_string(index), position, kPieceStyles.fileLabels, operators));
    }
    std::vector<std::size_t> ends{0};  // where the file ends after each whole record
    for (const std::string& record : records) ends.push_back(ends.back() + record.size());

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicroseconds(0, 12000);
    std::size_t whole = 0;  // records in the file
    constexpr int kKills = 250;
    for (int round = 0; round < kKills && whole < records.size(); ++round) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            for (std::size_t index = whole; index < records.size(); ++index) appendRecordFile(kFile, records[index]);
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(saver, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(saver, &status, 0), saver);

        const std::string file = std::filesystem::exists(kFile) ? readFile(kFile) : std::string();
        const auto at = std::find(ends.begin(), ends.end(), file.size());
        ASSERT_NE(at, ends.end()) << "round " << round << ": " << file.size() << " bytes is no whole number of records";
        const std::size_t count = static_cast<std::size_t>(at - ends.begin());
        ASSERT_GE(count, whole) << "round " << round << ": records lost";
        for (std::size_t index = 0; index < count; ++index)
            ASSERT_EQ(file.substr(ends[index], records[index].size()), records[index]) << "round " << round;
        whole = count;
    }
    EXPECT_GT(whole, 0u);
    const std::vector<RecordEntry> read = readRecordFile(readFile(kFile));
    ASSERT_EQ(read.size(), whole);
    for (const RecordEntry& entry : read) EXPECT_EQ(entry.error, "") << "record " << entry.number;
    ASSERT_TRUE(appendRecordFile(kFile, kRecord));
    EXPECT_EQ(entriesIn(directory.path), 1u);
}

// The new file is the old one's in everything but its bytes: its permissions, the link
// that leads to it, the hard links it has; a directory that takes no new file still lets
// the record into a file that can be written.
TEST(RecordFile, TheFileKeepsWhatItIs) {
    {
        const TempDirectory directory;
        writeFile(kFile, "old\r\n");
        ASSERT_EQ(chmod(kFile, 0600), 0);
        ASSERT_TRUE(appendRecordFile(kFile, kRecord));
        struct stat status {};
        ASSERT_EQ(stat(kFile, &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        EXPECT_EQ(status.st_uid, geteuid());
    }
    for (const bool dangling : {false, true}) {
        const TempDirectory directory;
        std::filesystem::create_directory("elsewhere");
        if (!dangling) writeFile("elsewhere/real.txt", "old\r\n");
        ASSERT_EQ(symlink("elsewhere/real.txt", "link.txt"), 0);
        ASSERT_EQ(symlink("link.txt", kFile), 0);
        ASSERT_TRUE(appendRecordFile(kFile, kRecord));
        EXPECT_TRUE(std::filesystem::is_symlink(kFile));
        EXPECT_TRUE(std::filesystem::is_symlink("link.txt"));
        EXPECT_EQ(readFile("elsewhere/real.txt"), (dangling ? "" : "old\r\n") + kRecord);
        EXPECT_EQ(entriesIn("elsewhere"), 1u);
        EXPECT_EQ(entriesIn("."), 3u);
    }
    {
        const TempDirectory directory;
        writeFile(kFile, "old\r\n");
        ASSERT_EQ(link(kFile, "other.txt"), 0);
        ASSERT_TRUE(appendRecordFile(kFile, kRecord));
        EXPECT_EQ(readFile("other.txt"), "old\r\n" + kRecord);
    }
    {
        const TempDirectory directory;
        std::filesystem::create_directory("shut");
        writeFile("shut/kova.txt", "old\r\n");
        ASSERT_EQ(chmod("shut", 0555), 0);
        EXPECT_TRUE(appendRecordFile("shut/kova.txt", kRecord));
        EXPECT_EQ(readFile("shut/kova.txt"), "old\r\n" + kRecord);
        EXPECT_EQ(entriesIn("shut"), 1u);
        chmod("shut", 0755);
    }
}

// The replaced file keeps the old one's extended attributes and access control list; where
// the list cannot be given to a new file, whose owning group would then have the rights the
// list's mask gave, the record is written into the file itself, which keeps them.
TEST(RecordFile, TheFileKeepsItsAttributesAndAccessList) {
    const TempDirectory directory;
    writeFile(kFile, "old\r\n");
    const bool user = setUserAttribute(kFile, "user.origin", "kept");
    const bool lists = setAccessList(std::string("-m u:nobody:rw,g::r ") + kFile);
    if (!user && !lists) GTEST_SKIP() << "the test folder's file system keeps neither attributes nor lists";
    const std::string list = accessListOf(kFile);
    const auto keptAll = [&](const char* what) {
        if (user) {
            EXPECT_EQ(attributeOf(kFile, "user.origin"), "kept") << what;
        }
        EXPECT_EQ(accessListOf(kFile), list) << what;
        EXPECT_EQ(entriesIn("."), 1u) << what;
    };
    const ino_t old = inodeOf(kFile);
    ASSERT_TRUE(appendRecordFile(kFile, kRecord));
    EXPECT_NE(inodeOf(kFile), old) << "written in place";
    keptAll("replaced");

    FaultyFileSystem refusing;
    refusing.refuseAccessList = true;
    const ino_t replaced = inodeOf(kFile);
    ASSERT_TRUE(appendRecordFile(refusing, kFile, "next" + kRecord));
    EXPECT_EQ(inodeOf(kFile), replaced) << "replaced without its list";
    EXPECT_EQ(readFile(kFile), "old\r\n" + kRecord + "next" + kRecord);
    keptAll("written in place");
}

// An ending signal while the save waits for another writer's lock ends the wait at once:
// the save fails with nothing written, and the signal then has its effect, the default one
// (the program ends) or the program's own handler.
TEST(RecordFile, AnEndingSignalEndsTheWaitForALockAtOnce) {
    const TempDirectory directory;
    writeFile(kFile, "old\r\n");
    const int other = open(kFile, O_RDONLY);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    for (const bool handled : {false, true}) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            static volatile sig_atomic_t gotSignal = 0;
            if (handled) {
                struct sigaction action {};
                action.sa_handler = [](int) { gotSignal = 1; };
                sigemptyset(&action.sa_mask);
                sigaction(SIGTERM, &action, nullptr);
            } else {
                signal(SIGTERM, SIG_DFL);
            }
            write(ready[1], "g", 1);
            const bool saved = appendRecordFile(kFile, kRecord);
            _exit(saved ? 1 : gotSignal ? 2 : 3);
        }
        char go;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto signalled = std::chrono::steady_clock::now();
        kill(saver, SIGTERM);
        int status = 0;
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::milliseconds(1000));
        if (handled) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "status " << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
        }
        EXPECT_EQ(readFile(kFile), "old\r\n");
        close(ready[0]);
        close(ready[1]);
    }
    close(other);
}

// Writes `text` to the file `path` of /proc/self; false when it cannot.
bool writeProc(const char* path, const std::string& text) {
    const int file = open(path, O_WRONLY);
    const bool written = file >= 0 && write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (file >= 0) close(file);
    return written;
}

// On a disk without room for a second copy of kova.txt (a 1 MiB file system holding a file
// of 600 kB), the record goes into the file itself, whole, rather than the save failing.
// The file system is a tmpfs of a mount namespace of the test's own; skipped where the
// system lets no process make one.
TEST(RecordFile, ADiskWithoutRoomForASecondCopyStillTakesTheRecord) {
    const TempDirectory directory;
    std::filesystem::create_directory("small");
    const std::string before = filler(600 * 1024) + "\r\n";
    const pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        const uid_t user = geteuid();
        const gid_t group = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeProc("/proc/self/setgroups", "deny") ||
            !writeProc("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
            !writeProc("/proc/self/gid_map", "0 " + std::to_string(group) + " 1") ||
            mount("none", "small", "tmpfs", 0, "size=1m") != 0)
            _exit(3);
        writeFile("small/kova.txt", before);
        if (readFile("small/kova.txt") != before) _exit(4);
        if (!appendRecordFile("small/kova.txt", kRecord)) _exit(1);
        _exit(readFile("small/kova.txt") == before + kRecord && entriesIn("small") == 1 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) >= 3) GTEST_SKIP() << "no file system of the test's own to be had (" << WEXITSTATUS(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save failed; 2: the file is not the old one and the record";
}

}  // namespace

}  // namespace kova
