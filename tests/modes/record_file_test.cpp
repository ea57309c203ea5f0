#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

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
        {"first of two marks", "old\x1Ajunk\x1Amore", "old" + kRecord},
        {"mark first in the window", filler(100) + "\x1A" + filler(127), filler(100) + kRecord},
        {"mark just outside the window", filler(100) + "\x1A" + filler(128),
         filler(100) + "\x1A" + filler(128) + kRecord},
        {"outside and inside", "\x1A" + filler(150) + "\x1A" + filler(5), "\x1A" + filler(150) + kRecord},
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

// The signal mask of a thread, as the kernel reports it.
unsigned long long blockedSignals(pid_t thread) {
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigBlk:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
    return 0;
}

bool holds(unsigned long long mask, int signal) { return (mask >> (signal - 1)) & 1; }

TEST(RecordFile, InterruptingSignalsAreHeldDuringTheWrite) {
    const TempDirectory directory;
    // A pipe in the file's place makes the write wait for its reader, which can look at the
    // writer's signal mask while the write is under way.
    ASSERT_EQ(mkfifo(kFile, 0600), 0);
    const std::string record(4 << 20, 'r');
    const pid_t writer = gettid();
    unsigned long long maskDuringWrite = 0;
    std::size_t received = 0;
    std::thread reader([&] {
        const int fd = open(kFile, O_RDONLY);
        if (fd < 0) return;
        std::string chunk(1 << 16, '\0');
        for (ssize_t got; (got = read(fd, chunk.data(), chunk.size())) > 0;) {
            if (received == 0) maskDuringWrite = blockedSignals(writer);
            received += static_cast<std::size_t>(got);
            if (received == record.size()) break;
        }
        close(fd);
    });
    EXPECT_TRUE(appendRecordFile(kFile, record));
    reader.join();
    EXPECT_EQ(received, record.size());
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        EXPECT_TRUE(holds(maskDuringWrite, signal)) << signal;
        EXPECT_FALSE(holds(blockedSignals(writer), signal)) << signal;
    }
}

}  // namespace

}  // namespace kova
