#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "saved/score_book.h"
#include "platform/file_system.h"

namespace kova {

// The terminal's keeping of the score's best results: the file marcador.txt in the user's
// state folder (platform::stateDirectory), created with the folder on the first save and
// replaced whole at each one (platform::writeOwnFileAtomically: a symbolic link there too,
// never the file it leads to), so that a program ended at any moment leaves the old
// results or the new ones. Programs update it one at a time, under the lock (flock) of
// marcador.txt.lock beside it. A damaged file is renamed marcador.txt.bad (.bad.2, .bad.3,
// ... when those are there); one that cannot be read is left as it is.
class ScoreFile final : public ScoreStore {
public:
    // The file in `directory`; an empty directory keeps nothing.
    explicit ScoreFile(std::filesystem::path directory, platform::FileSystem& files = platform::systemFileSystem());
    ~ScoreFile() override;
    ScoreFile(const ScoreFile&) = delete;
    ScoreFile& operator=(const ScoreFile&) = delete;

    std::optional<std::string> read() override;
    bool unreadable() const override { return unreadable_; }
    bool write(std::string_view text) override;
    std::string setAside() override;
    bool lock() override;
    void unlock() override;

    const std::filesystem::path& path() const { return path_; }

private:
    platform::FileSystem& files_;
    std::filesystem::path directory_;
    std::filesystem::path path_;
    bool unreadable_ = false;
    int lock_ = -1;  // the lock file, open and locked
};

// The score file of the user's state folder, with the temporary files that an earlier
// program's interrupted save left beside it removed.
ScoreFile userScoreFile();

}  // namespace kova
