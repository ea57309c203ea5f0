#include "stores/score_file.h"

#include <chrono>
#include <span>
#include <system_error>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/directories.h"
#include "platform/file_lock.h"
#include "platform/signal_guard.h"

namespace kova {

namespace {

constexpr const char* kFileName = "marcador.txt";
constexpr const char* kLockSuffix = ".lock";
constexpr std::size_t kLargestText = 4096;  // a sound file is well under 100 bytes
// How long an update waits for another program's: that takes a few milliseconds.
constexpr auto kLockWait = std::chrono::seconds(3);

}  // namespace

ScoreFile::ScoreFile(std::filesystem::path directory, platform::FileSystem& files)
    : files_(files),
      directory_(std::move(directory)),
      path_(directory_.empty() ? std::filesystem::path() : directory_ / kFileName) {}

ScoreFile::~ScoreFile() { unlock(); }

std::optional<std::string> ScoreFile::read() {
    unreadable_ = false;
    if (path_.empty()) return std::nullopt;
    // Never waits: a FIFO or a device put in its place reads as damaged, not as a hang.
    const int file = files_.openForReading(path_.string());
    if (file < 0) {
        unreadable_ = files_.lastError() != platform::FileError::Missing;
        return std::nullopt;
    }
    std::optional<std::string> text("");
    platform::FileStatus status;
    if (!files_.status(file, status)) {
        unreadable_ = true;
        text.reset();
    } else if (status.regular && status.size <= kLargestText) {
        text->resize(status.size);
        if (!files_.readAt(file, 0, std::span<char>(text->data(), text->size()))) {
            unreadable_ = true;
            text.reset();
        }
    }
    files_.close(file);
    return text;
}

bool ScoreFile::write(std::string_view text) {
    if (path_.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    return platform::writeOwnFileAtomically(files_, path_.string(), text);
}

std::string ScoreFile::setAside() {
    if (path_.empty()) return {};
    return platform::nameOf(platform::renameAside(path_.string(), path_.string()));
}

bool ScoreFile::lock() {
    unlock();
    if (path_.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    const std::string lockPath = path_.string() + kLockSuffix;
    int file = files_.openExisting(lockPath);
    if (file < 0 && files_.lastError() == platform::FileError::Missing) {
        file = files_.createNew(lockPath);
        if (file < 0 && files_.lastError() == platform::FileError::Exists) file = files_.openExisting(lockPath);
    }
    // Where no lock file can be had (a folder that takes no file), the update goes on
    // unlocked, and its write says whether it was kept.
    if (file < 0) return true;
    platform::EndSignalGuard signals;
    if (!platform::lockBefore(files_, file, std::chrono::steady_clock::now() + kLockWait, signals)) {
        files_.close(file);
        return false;
    }
    lock_ = file;
    return true;
}

void ScoreFile::unlock() {
    if (lock_ >= 0) files_.close(std::exchange(lock_, -1));
}

ScoreFile userScoreFile() {
    std::filesystem::path directory = platform::stateDirectory();
    if (!directory.empty()) platform::systemFileSystem().removeStaleTemporaries(directory.string(), kFileName);
    return ScoreFile(std::move(directory));
}

}  // namespace kova
