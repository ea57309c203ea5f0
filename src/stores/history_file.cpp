#include "stores/history_file.h"

#include <chrono>
#include <span>
#include <system_error>
#include <utility>

#include "platform/directories.h"
#include "platform/file_lock.h"
#include "platform/signal_guard.h"

namespace kova {

namespace {

constexpr const char* kFileName = "historial.csv";
// Some 60 bytes a game: room for more than a million games. A larger file is not read.
constexpr std::uint64_t kLargestHistory = 64ULL << 20;
// How long an append waits for another program's: that takes a millisecond.
constexpr auto kLockWait = std::chrono::seconds(3);

}  // namespace

HistoryFile::HistoryFile(std::filesystem::path directory, platform::FileSystem& files)
    : files_(files),
      directory_(std::move(directory)),
      path_(directory_.empty() ? std::filesystem::path() : directory_ / kFileName) {}

std::optional<std::string> HistoryFile::read() {
    unreadable_ = false;
    if (path_.empty()) return std::nullopt;
    platform::WholeFile file = platform::readWholeFile(files_, path_.string(), kLargestHistory);
    if (file.outcome == platform::WholeFile::Outcome::Read) return std::move(file.text);
    unreadable_ = file.outcome != platform::WholeFile::Outcome::Missing;
    return std::nullopt;
}

bool HistoryFile::append(std::string_view line) {
    if (path_.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    const int file = files_.openForAppending(path_.string());
    if (file < 0) return false;
    // The line is written whole once begun: an ending signal waits until it is.
    platform::EndSignalGuard signals;
    platform::FileStatus status;
    bool kept = files_.status(file, status) && status.regular &&
                platform::lockBefore(files_, file, std::chrono::steady_clock::now() + kLockWait, signals) &&
                files_.status(file, status);
    if (kept) {
        // What ends the file now that no other program appends: nothing, a line end, or a
        // line cut short that this one must not run on from.
        std::optional<char> last;
        if (status.size > 0) {
            char byte = 0;
            kept = files_.readAt(file, status.size - 1, std::span<char>(&byte, 1));
            last = byte;
        }
        // A write cut short (the disk full) is taken back, so that no half line stays.
        if (kept && !files_.append(file, textToAppend(last, line))) {
            files_.truncate(file, status.size);
            kept = false;
        }
    }
    return files_.close(file) && kept;
}

HistoryFile userHistoryFile() { return HistoryFile(platform::stateDirectory()); }

}  // namespace kova
