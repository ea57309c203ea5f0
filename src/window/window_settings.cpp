/*
 * Keeps one yes-or-no setting as a line of text in a file. Reading accepts only the exact full
 * screen line, newline included, and takes anything else as a window; writing replaces the file
 * with one of the two lines.
 */
#include "window/window_settings.h"

#include <string_view>
#include <system_error>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/directories.h"
#include "platform/file_system.h"

namespace kova {

namespace {

constexpr const char* kFileName = "ventana.txt";
constexpr std::string_view kFullScreenLine = "pantalla completa\n";
constexpr std::string_view kWindowLine = "ventana\n";

}  // namespace

// An empty directory leaves the path empty as well, not a bare file name in the current folder.
// Reading and writing both test for that.
WindowSettingsFile::WindowSettingsFile(std::filesystem::path directory)
    : directory_(std::move(directory)), path_(directory_.empty() ? std::filesystem::path() : directory_ / kFileName) {}

bool WindowSettingsFile::fullScreen() const {
    if (path_.empty()) return false;
    // A FIFO or a device in its place reads as a window.
    const platform::WholeFile file =
        platform::readWholeFile(platform::systemFileSystem(), path_.string(), kFullScreenLine.size());
    return file.outcome == platform::WholeFile::Outcome::Read && file.text == kFullScreenLine;
}

bool WindowSettingsFile::setFullScreen(bool on) const {
    if (path_.empty()) return false;
    std::error_code error;
    // The folder may not exist yet. An error here is not reported by itself: the result returned
    // is that of the write.
    std::filesystem::create_directories(directory_, error);
    return platform::writeFileAtomically(platform::systemFileSystem(), path_.string(), on ? kFullScreenLine : kWindowLine);
}

WindowSettingsFile userWindowSettingsFile() { return WindowSettingsFile(platform::stateDirectory()); }

}  // namespace kova
