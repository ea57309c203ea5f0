#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "saved/game_keeper.h"

namespace kova {

// The terminal's kept game: the file partida.txt in the user's state folder
// ($XDG_STATE_HOME/kova, else ~/.local/state/kova), created with the folder when a game is
// kept and replaced whole (a symbolic link there too, never the file it leads to), so that
// a program ended at any moment leaves the old file or the new one.
//
// Taking it up claims it: renames it to a name of this process's own
// (partida.txt.taken-PID) and takes the claim's lock (flock) for as long as it holds it,
// so that of two programs starting at once only one takes it up. A program ended between
// that claim and its read leaves the game under the claim's name: a claim that no program
// holds locked is left over, and the next start takes it up as if it were partida.txt. A
// damaged one is set aside as partida.txt.bad (.bad.2, .bad.3, ... when those are there).
class KeptGameFile final : public KeptGameStore {
public:
    // The file in `directory`; an empty directory keeps nothing.
    explicit KeptGameFile(std::filesystem::path directory);
    ~KeptGameFile() override;
    KeptGameFile(const KeptGameFile&) = delete;
    KeptGameFile& operator=(const KeptGameFile&) = delete;

    std::optional<std::string> take() override;
    KeptGameRefusal refusal() const override { return refusal_; }
    void drop() override;
    std::string setAside() override;
    void discardTaken() override;
    bool keep(std::string_view text) override;
    void removeIfKept(std::string_view text) override;

    const std::filesystem::path& path() const { return path_; }
    // The file's path for a message: path(), or where it would be when no state folder is
    // known ($XDG_STATE_HOME/kova/partida.txt, naming what to set).
    std::string shownPath() const;

private:
    enum class Hold { Taken, Lost, Unreadable, Refused };

    // Takes up partida.txt or, when there is none, a left-over claim; `reading` the text
    // (else the text is empty and a file that cannot be read is taken all the same).
    std::optional<std::string> takeOne(bool reading);
    // Renames `from` to a free claim name of this process's own, `claimed`; false when it
    // could not (errno ENOENT: there is nothing at `from`).
    bool claimFrom(const std::filesystem::path& from, std::filesystem::path& claimed) const;
    // Holds the claim at `claimed`: opens it, locks it and checks that the name still leads
    // to it, reading it into `text` when `reading`. Lost when another program holds it or
    // took it meanwhile. A left-over claim (`leftOverOwner`, the number in its name, is not
    // 0) is then renamed to one of this program's own; on a file system without locks, only
    // once that process has ended.
    Hold holdClaim(const std::filesystem::path& claimed, bool reading, int leftOverOwner, std::string& text);
    Hold claimAsOwn(const std::filesystem::path& leftOver);
    std::optional<std::string> takeLeftOver(bool reading);
    // Lets go of what is held, if anything.
    void release();

    std::filesystem::path directory_;
    std::filesystem::path path_;
    std::filesystem::path taken_;  // where the file last taken lies meanwhile
    int held_ = -1;                // the taken file, open and locked
    KeptGameRefusal refusal_ = KeptGameRefusal::None;
};

// The kept game file of the user's state folder, with the temporary files that an earlier
// program's interrupted keep left beside it removed.
KeptGameFile userKeptGameFile();

}  // namespace kova
