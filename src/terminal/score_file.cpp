#include "terminal/score_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace kova {

namespace {

constexpr const char* kFileName = "marcador.txt";
constexpr const char* kAsideSuffix = ".bad";
constexpr std::size_t kLargestText = 4096;  // a sound file is well under 100 bytes

std::filesystem::path stateDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && std::filesystem::path(state).is_absolute()) return std::filesystem::path(state) / "kova";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "state" / "kova";
    return {};
}

bool writeAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file beside `path`, synced, then renamed onto it.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes) {
    const std::string temporary = path.string() + ".new-" + std::to_string(::getpid());
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (file < 0) return false;
    const bool written = writeAll(file, bytes) && ::fsync(file) == 0;
    if (::close(file) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

ScoreFile::ScoreFile(std::filesystem::path directory)
    : directory_(std::move(directory)), path_(directory_.empty() ? std::filesystem::path() : directory_ / kFileName) {}

std::optional<std::string> ScoreFile::read() {
    if (path_.empty()) return std::nullopt;
    // Never waits: a FIFO or a device put in its place reads as damaged, not as a hang.
    const int file = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0) return std::nullopt;
    std::string text;
    char buffer[1024];
    for (;;) {
        const ssize_t got = ::read(file, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > kLargestText) break;
    }
    ::close(file);
    return text;
}

bool ScoreFile::write(std::string_view text) {
    if (path_.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    return replaceFile(path_, text);
}

std::string ScoreFile::setAside() {
    if (path_.empty()) return {};
    const std::filesystem::path aside = path_.string() + kAsideSuffix;
    if (::rename(path_.c_str(), aside.c_str()) != 0) return {};
    return aside.filename().string();
}

ScoreFile userScoreFile() { return ScoreFile(stateDirectory()); }

}  // namespace kova
