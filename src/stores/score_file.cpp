#include "stores/score_file.h"

#include <span>
#include <utility>

#include "platform/directories.h"

namespace kova {

namespace {

constexpr const char* kFileName = "marcador.txt";
constexpr std::size_t kLargestText = 4096;  // a sound file is well under 100 bytes

}  // namespace

ScoreFile::ScoreFile(std::filesystem::path directory, platform::FileSystem& files)
    : files_(files),
      directory_(std::move(directory)),
      path_(directory_.empty() ? std::filesystem::path() : directory_ / kFileName) {}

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

std::string ScoreFile::setAside() {
    if (path_.empty()) return {};
    return platform::nameOf(platform::renameAside(path_.string(), path_.string()));
}

ScoreFile userScoreFile() {
    std::filesystem::path directory = platform::stateDirectory();
    if (!directory.empty()) platform::systemFileSystem().removeStaleTemporaries(directory.string(), kFileName);
    return ScoreFile(std::move(directory));
}

}  // namespace kova
