#pragma once

#include <filesystem>

namespace kova {

// What the window remembers between runs: whether it was full screen. The file ventana.txt
// in the user's state folder (platform::stateDirectory), one line, "pantalla completa" or
// "ventana", replaced whole when it changes (platform::writeFileAtomically); a missing or
// unreadable file is a window.
class WindowSettingsFile {
public:
    // The file in `directory`; an empty directory remembers nothing.
    explicit WindowSettingsFile(std::filesystem::path directory);

    bool fullScreen() const;
    // False when it could not be written (the setting then holds for this run only).
    bool setFullScreen(bool on) const;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path directory_;
    std::filesystem::path path_;
};

// The settings file of the user's state folder.
WindowSettingsFile userWindowSettingsFile();

}  // namespace kova
