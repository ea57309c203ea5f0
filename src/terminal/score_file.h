#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "modes/score.h"

namespace kova {

// The terminal's keeping of the score's best results: the file marcador.txt in the user's
// state folder (platform::stateDirectory), created with the folder on the first save and
// replaced whole at each one (platform::writeFileAtomically), so that a program ended at
// any moment leaves the old results or the new ones. A damaged file is renamed
// marcador.txt.bad.
class ScoreFile final : public ScoreStore {
public:
    // The file in `directory`; an empty directory keeps nothing.
    explicit ScoreFile(std::filesystem::path directory);

    std::optional<std::string> read() override;
    bool write(std::string_view text) override;
    std::string setAside() override;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path directory_;
    std::filesystem::path path_;
};

// The score file of the user's state folder.
ScoreFile userScoreFile();

}  // namespace kova
