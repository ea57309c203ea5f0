#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "saved/score_book.h"
#include "platform/file_system.h"

namespace kova {

// The best results that 1.3.0 kept in the terminal: the file marcador.txt in the user's
// state folder (platform::stateDirectory), read and never written again. A damaged file is
// renamed marcador.txt.bad (.bad.2, .bad.3, ... when those are there); one that cannot be
// read is left as it is.
class ScoreFile final : public ScoreStore {
public:
    // The file in `directory`; an empty directory keeps nothing.
    explicit ScoreFile(std::filesystem::path directory, platform::FileSystem& files = platform::systemFileSystem());

    std::optional<std::string> read() override;
    bool unreadable() const override { return unreadable_; }
    std::string setAside() override;

    const std::filesystem::path& path() const { return path_; }

private:
    platform::FileSystem& files_;
    std::filesystem::path directory_;
    std::filesystem::path path_;
    bool unreadable_ = false;
};

// The score file of the user's state folder, with the temporary files that an earlier
// program's interrupted save left beside it removed.
ScoreFile userScoreFile();

}  // namespace kova
