// Full screen, remembered in the state folder.
#include "window/window_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace kova {
namespace {

// Clears what an earlier run left and returns the path without creating it, so the tests start
// with no folder; the process id keeps simultaneous runs apart.
std::filesystem::path scratchFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / ("kova-window-" + std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

// A file that cannot be opened reads as an empty string.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(KovaWindowSettings, FullScreenIsRemembered) {
    const auto folder = scratchFolder("settings");
    const WindowSettingsFile settings(folder / "kova");
    EXPECT_FALSE(settings.fullScreen()) << "nothing kept: a window";
    ASSERT_TRUE(settings.setFullScreen(true)) << "the folder is made";
    EXPECT_EQ(fileText(settings.path()), "pantalla completa\n");
    // A second object on the same folder shows that the setting is read from disk, not remembered
    // by the first.
    EXPECT_TRUE(WindowSettingsFile(folder / "kova").fullScreen());
    ASSERT_TRUE(settings.setFullScreen(false));
    EXPECT_EQ(fileText(settings.path()), "ventana\n");
    EXPECT_FALSE(settings.fullScreen());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next read. It begins with the accepted words, so matching only a prefix would fail.
    std::ofstream(settings.path()) << "pantalla completa y algo más\n";
    EXPECT_FALSE(settings.fullScreen()) << "what is not the line is a window";
    std::filesystem::remove_all(folder);
}

TEST(KovaWindowSettings, NowhereToKeepItIsNoFault) {
    const auto folder = scratchFolder("nowhere");
    // With a regular file at this path, no folder can be made beneath it.
    std::ofstream(folder.string()) << "a file where the folder should be";
    const WindowSettingsFile blocked(folder / "kova");
    EXPECT_FALSE(blocked.setFullScreen(true));
    EXPECT_FALSE(blocked.fullScreen());
    // Braces, because parentheses would declare a function here.
    const WindowSettingsFile none{std::filesystem::path()};
    EXPECT_FALSE(none.setFullScreen(true));
    EXPECT_FALSE(none.fullScreen());
    std::filesystem::remove(folder);
}

}  // namespace
}  // namespace kova
