#include "window/window_settings.h"

#include <array>
#include <span>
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

WindowSettingsFile::WindowSettingsFile(std::filesystem::path directory)
    : directory_(std::move(directory)), path_(directory_.empty() ? std::filesystem::path() : directory_ / kFileName) {}

bool WindowSettingsFile::fullScreen() const {
    if (path_.empty()) return false;
    platform::FileSystem& files = platform::systemFileSystem();
    // Never waits: a FIFO or a device in its place reads as a window.
    const int file = files.openForReading(path_.string());
    if (file < 0) return false;
    std::array<char, kFullScreenLine.size()> text{};
    platform::FileStatus status;
    const bool full = files.status(file, status) && status.regular && status.size == text.size() &&
                      files.readAt(file, 0, std::span<char>(text)) &&
                      std::string_view(text.data(), text.size()) == kFullScreenLine;
    files.close(file);
    return full;
}

bool WindowSettingsFile::setFullScreen(bool on) const {
    if (path_.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    return platform::writeFileAtomically(platform::systemFileSystem(), path_.string(), on ? kFullScreenLine : kWindowLine);
}

WindowSettingsFile userWindowSettingsFile() { return WindowSettingsFile(platform::stateDirectory()); }

}  // namespace kova
