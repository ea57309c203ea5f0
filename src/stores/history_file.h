#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "saved/game_history.h"

namespace kova {

// The terminal's keeping of the history: the file historial.csv in the user's state folder
// (platform::stateDirectory), created with the folder by the first game that ends. Each
// game's line is appended whole, in one write at the end of the file, under the file's own
// lock (flock), so that programs ending games at once each add theirs and a reader never sees
// half a line; the file is never rewritten. What is not a regular file there is neither read
// nor written.
class HistoryFile final : public HistoryStore {
public:
    // The file in `directory`; an empty directory keeps nothing.
    explicit HistoryFile(std::filesystem::path directory, platform::FileSystem& files = platform::systemFileSystem());

    std::optional<std::string> read() override;
    bool unreadable() const override { return unreadable_; }
    bool append(std::string_view line) override;

    const std::filesystem::path& path() const { return path_; }

private:
    platform::FileSystem& files_;
    std::filesystem::path directory_;
    std::filesystem::path path_;
    bool unreadable_ = false;
};

// The history file of the user's state folder.
HistoryFile userHistoryFile();

}  // namespace kova
