/*
 * Keeps one small text file: reads it whole, replaces it, or renames it out of the way. With an
 * empty path_ each of these returns at once without touching the disk.
 */
#include "terminal/score_file.h"

#include <cstdio>
#include <span>
#include <system_error>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/directories.h"
#include "platform/file_system.h"

namespace kova {

namespace {

constexpr const char* kFileName = "marcador.txt";
constexpr const char* kAsideSuffix = ".bad";
constexpr std::size_t kLargestText = 4096;  // a sound file is well under 100 bytes

}  // namespace

ScoreFile::ScoreFile(std::filesystem::path directory)
    : directory_(std::move(directory)), path_(directory_.empty() ? std::filesystem::path() : directory_ / kFileName) {}

std::optional<std::string> ScoreFile::read() {
    if (path_.empty()) return std::nullopt;
    platform::FileSystem& files = platform::systemFileSystem();
    // Never waits: a FIFO or a device put in its place reads as damaged, not as a hang.
    const int file = files.openForReading(path_.string());
    // Only a missing file counts as nothing kept; another failure, such as refused permission,
    // gives empty text, as an unusable file does.
    if (file < 0) return files.lastError() == platform::FileError::Missing ? std::nullopt : std::optional<std::string>("");
    std::string text;
    platform::FileStatus status;
    // The size is checked before the buffer is made, so a huge file costs no memory: 4096 bytes
    // are read, 4097 give empty text.
    if (files.status(file, status) && status.regular && status.size <= kLargestText) {
        text.resize(status.size);
        if (!files.readAt(file, 0, std::span<char>(text.data(), text.size()))) text.clear();
    }
    files.close(file);
    return text;
}

bool ScoreFile::write(std::string_view text) {
    if (path_.empty()) return false;
    std::error_code error;
    // This overload reports a failure in `error` instead of throwing; the result returned is that
    // of the write alone.
    std::filesystem::create_directories(directory_, error);
    return platform::writeFileAtomically(platform::systemFileSystem(), path_.string(), text);
}

std::string ScoreFile::setAside() {
    if (path_.empty()) return {};
    const std::filesystem::path aside = path_.string() + kAsideSuffix;
    // On POSIX this replaces a file set aside earlier.
    if (std::rename(path_.c_str(), aside.c_str()) != 0) return {};
    return aside.filename().string();
}

ScoreFile userScoreFile() { return ScoreFile(platform::stateDirectory()); }

}  // namespace kova
