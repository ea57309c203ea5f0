#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "modes/record_file.h"
#include "support/temp_directory.h"

namespace kova {

namespace {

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

}  // namespace

}  // namespace kova
