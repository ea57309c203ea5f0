#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "modes/game_keeper.h"

namespace kova {

// The terminal's kept game: the file partida.txt in the user's state folder
// ($XDG_STATE_HOME/kova, else ~/.local/state/kova), created with the folder when a game is
// kept and replaced whole, so that a program ended at any moment leaves the old file or the
// new one. Taking it up first renames it to a name of this process's own, so that of two
// programs starting at once only one takes it up; a damaged one becomes partida.txt.bad.
// A program ended between that rename and its read leaves the game under its own name:
// once that program has ended, the next start takes it up as if it were partida.txt.
class KeptGameFile final : public KeptGameStore {
public:
    // The file in `directory`; an empty directory keeps nothing.
    explicit KeptGameFile(std::filesystem::path directory);

    std::optional<std::string> take() override;
    std::string setAside() override;
    void discardTaken() override;
    bool keep(std::string_view text) override;
    void removeIfKept(std::string_view text) override;

    const std::filesystem::path& path() const { return path_; }

private:
    // The name the file takes while the process `processId` takes it up.
    std::filesystem::path takenName(int processId) const;
    // Claims, under `taken`, a game that an ended program claimed but never read; false
    // when there is none.
    bool claimLeftOver(const std::filesystem::path& taken);

    std::filesystem::path directory_;
    std::filesystem::path path_;
    std::filesystem::path taken_;  // where the file last taken lies meanwhile
};

// The kept game file of the user's state folder.
KeptGameFile userKeptGameFile();

}  // namespace kova
