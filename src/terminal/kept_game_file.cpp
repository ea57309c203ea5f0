#include "terminal/kept_game_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/directories.h"
#include "platform/file_system.h"
#include "platform/signal_guard.h"

namespace kova {

namespace {

constexpr const char* kFileName = "partida.txt";
constexpr const char* kAsideSuffix = ".bad";
// A kept game is under 2 kB; what is much longer is no kept game and is not read whole.
constexpr std::size_t kLargestText = 64 * 1024;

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
    const std::filesystem::path taken = path_.string() + ".taken-" + std::to_string(::getpid());
    if (::rename(path_.c_str(), taken.c_str()) != 0) return std::nullopt;
    taken_ = taken;
    std::optional<std::string> text = readFile(taken_);
    return text ? text : std::string();  // unreadable: damaged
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
