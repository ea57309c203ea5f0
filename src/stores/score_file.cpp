/*
 * Loads the stored score text and moves a damaged file out of the way. read() gives nullopt when
 * there is nothing to load, an empty string for damage, else the text; unreadable_ tells a failed
 * read from a missing file.
 */
#include "stores/score_file.h"

#include <utility>

#include "platform/directories.h"

namespace kova {

namespace {

constexpr const char* kFileName = "marcador.txt";
constexpr std::size_t kLargestText = 4096;  // a sound file is well under 100 bytes

}  // namespace

// path_ is built from directory_, which must therefore stay declared before it; an empty directory
// leaves path_ empty, and read() and setAside() then do nothing.
ScoreFile::ScoreFile(std::filesystem::path directory, platform::FileSystem& files)
    : files_(files),
      directory_(std::move(directory)),
      path_(directory_.empty() ? std::filesystem::path() : directory_ / kFileName) {}

std::optional<std::string> ScoreFile::read() {
    // Cleared first, so that an earlier call's failure does not outlast it.
    unreadable_ = false;
    if (path_.empty()) return std::nullopt;
    // What is not a regular file there, or too large for a score, reads as damaged.
    platform::WholeFile file = platform::readWholeFile(files_, path_.string(), kLargestText);
    switch (file.outcome) {
        case platform::WholeFile::Outcome::Missing: return std::nullopt;
        case platform::WholeFile::Outcome::Unreadable: unreadable_ = true; return std::nullopt;
        case platform::WholeFile::Outcome::NotAFileOrTooLarge: return std::string();
        case platform::WholeFile::Outcome::Read: break;
    }
    // A member is not moved implicitly on return; without std::move the text would be copied.
    return std::move(file.text);
}

std::string ScoreFile::setAside() {
    if (path_.empty()) return {};
    return platform::nameOf(platform::renameAside(path_.string(), path_.string()));
}

ScoreFile userScoreFile() {
    std::filesystem::path directory = platform::stateDirectory();
    // Must come before the move below, which gives the directory away.
    if (!directory.empty()) platform::systemFileSystem().removeStaleTemporaries(directory.string(), kFileName);
    return ScoreFile(std::move(directory));
}

}  // namespace kova
