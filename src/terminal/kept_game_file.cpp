#include "terminal/kept_game_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/directories.h"
#include "platform/file_system.h"
#include "platform/signal_guard.h"

namespace kova {

namespace {

constexpr const char* kFileName = "partida.txt";
constexpr const char* kAsideSuffix = ".bad";
// What follows the file's name, before the process number, while a program takes it up.
constexpr const char* kTakenInfix = ".taken-";
// A kept game is under 2 kB; what is much longer is no kept game and is not read whole.
constexpr std::size_t kLargestText = 64 * 1024;

// Renames `from` to `to` unless a file is named `to` already: that may be a game an earlier
// process of this number claimed and never read. Where the file system (or a system call
// filter) has no such rename, a plain one.
bool claim(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EPERM) return false;
#endif
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// The whole file, at most kLargestText and a byte; nullopt when it cannot be opened.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    // Never waits: a FIFO or a device put in its place reads as damaged, not as a hang.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    while (text.size() <= kLargestText) {
        const ssize_t got = ::read(file, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(file);
    return text;
}

}  // namespace

KeptGameFile::KeptGameFile(std::filesystem::path directory)
    : directory_(std::move(directory)), path_(directory_.empty() ? std::filesystem::path() : directory_ / kFileName) {}

std::optional<std::string> KeptGameFile::take() {
    if (path_.empty()) return std::nullopt;
    // The rename is the claim: whichever program makes it has the file, the other finds none.
    const std::filesystem::path taken = takenName(platform::currentProcessId());
    if (!claim(path_, taken) && (errno != ENOENT || !claimLeftOver(taken))) return std::nullopt;
    taken_ = taken;
    std::optional<std::string> text = readFile(taken_);
    return text ? text : std::string();  // unreadable: damaged
}

std::filesystem::path KeptGameFile::takenName(int processId) const {
    return path_.string() + kTakenInfix + std::to_string(processId);
}

bool KeptGameFile::claimLeftOver(const std::filesystem::path& taken) {
    // A program ended between its claim and its read (killed, the machine off) leaves the
    // game under its claim's name. Once that program is gone, the game is taken up like one
    // kept; while a process of that number runs, it may be that program reading it, and the
    // file stays. Of several, the last kept comes back first.
    const std::string prefix = path_.filename().string() + kTakenInfix;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> leftOvers;
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) {
                return c >= '0' && c <= '9';
            }))
            continue;
        std::error_code kindError;
        if (it->symlink_status(kindError).type() != std::filesystem::file_type::regular) continue;
        if (!platform::processHasEnded(std::stoi(digits))) continue;
        std::error_code timeError;
        leftOvers.emplace_back(it->last_write_time(timeError), it->path());
    }
    std::sort(leftOvers.begin(), leftOvers.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The rename is the claim here too: of two programs after the same file, one gets it.
    for (const auto& leftOver : leftOvers)
        if (claim(leftOver.second, taken)) return true;
    return false;
}

std::string KeptGameFile::setAside() {
    if (taken_.empty()) return {};
    const std::filesystem::path aside = path_.string() + kAsideSuffix;
    const bool moved = ::rename(taken_.c_str(), aside.c_str()) == 0;
    if (!moved) ::unlink(taken_.c_str());
    taken_.clear();
    return moved ? aside.filename().string() : std::string();
}

void KeptGameFile::discardTaken() {
    if (taken_.empty()) return;
    ::unlink(taken_.c_str());
    taken_.clear();
}

bool KeptGameFile::keep(std::string_view text) {
    if (path_.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    // Whole or not at all, even when a second signal comes meanwhile.
    const platform::EndSignalGuard guard;
    return platform::writeFileAtomically(platform::systemFileSystem(), path_.string(), text);
}

void KeptGameFile::removeIfKept(std::string_view text) {
    if (path_.empty()) return;
    const std::optional<std::string> kept = readFile(path_);
    if (kept && *kept == text) ::unlink(path_.c_str());
}

KeptGameFile userKeptGameFile() { return KeptGameFile(platform::stateDirectory()); }

}  // namespace kova
