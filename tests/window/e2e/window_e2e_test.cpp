// The real program in its window on a virtual X display, played as a player would through
// XTest and read back from the window's pixels: keys, the mouse, typed and pasted text,
// every whole scale of a resized window, full screen remembered, the game kept when the
// window closes or a signal or the display ends it, the beep with and without a sound
// output, and no display at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "support/x11_driver.h"
#include "window/screen_image.h"
#include "window/window_font.h"
#include "window/window_placement.h"

namespace kova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Picture;
using testing::VirtualDisplay;
using testing::X11Driver;
using Clock = std::chrono::steady_clock;

// Reads the whole file as bytes, so CR LF and code page 437 characters arrive unchanged. A file
// that is not there or cannot be opened gives an empty string, which lets callers poll for a file
// the program has yet to write.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The program run in the window, with a state folder and a working folder of its own.
class WindowProgram {
public:
    // Starts the program at once, by fork and execve. Two programs given the same `folder` share
    // its state, which is how the tests start a second one that takes up what the first kept; the
    // error file is emptied at each start.
    WindowProgram(const std::string& display, const fs::path& folder, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& environment = {}) {
        // The program's whole environment, built from nothing: apart from PATH nothing comes from
        // the test's own, so a desktop's settings or a Wayland session around the test do not
        // reach it.
        std::map<std::string, std::string> variables = {
            {"PATH", std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"},
            {"HOME", (folder / "home").string()},
            {"LANG", "C.UTF-8"},
            {"XDG_STATE_HOME", (folder / "state").string()},
            {"DISPLAY", display},
            {"SDL_AUDIODRIVER", "dummy"},
            {"ASAN_OPTIONS", "detect_leaks=0:suppressions=" KOVA_SOURCE_DIR "/tests/window/e2e/sdl.supp"},
        };
        // The caller's entries replace those above. An empty value takes the variable out
        // altogether, since the loop below passes over it: {"DISPLAY", ""} runs the program with
        // no DISPLAY set.
        for (const auto& [name, value] : environment) variables[name] = value;
        std::vector<std::string> entries;
        for (const auto& [name, value] : variables)
            if (!value.empty()) entries.push_back(std::string(name).append("=").append(value));
        fs::create_directories(folder / "work");
        errors_ = folder / "stderr.txt";
        pid_ = fork();
        // In the child. It leaves by _exit, not exit, so that it does not run the test process's
        // exit handlers or flush its copied buffers. 126 tells of a working folder it could not
        // enter, 127 of a program that could not be run.
        if (pid_ == 0) {
            if (chdir((folder / "work").c_str()) != 0) _exit(126);
            const int err = open(errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, STDERR_FILENO);
            // execve takes pointers to non-const characters but does not change them, hence the
            // casts. Both lists must end in a null pointer.
            std::vector<char*> argv = {const_cast<char*>(KOVA_BINARY), const_cast<char*>("--ventana")};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            std::vector<char*> envp;
            envp.reserve(entries.size() + 1);
            // These point into the strings of `entries`, which must therefore stay as they are
            // until execve has copied them.
            for (std::string& entry : entries) envp.push_back(entry.data());
            envp.push_back(nullptr);
            execve(KOVA_BINARY, argv.data(), envp.data());
            _exit(127);
        }
    }
    // Ends a program still running, as when a failed ASSERT leaves the test early. Once `status_`
    // is set the process has been waited for and its number may belong to another, so it must not
    // be signalled. The wait after SIGKILL leaves no zombie.
    ~WindowProgram() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    pid_t pid() const { return pid_; }
    // The exit status (128 + the signal for one that killed it) once it has ended, within `timeout`.
    std::optional<int> exitStatus(std::chrono::milliseconds timeout = 10s) {
        // Polls, because waitpid has no time limit. The status is stored: the system gives it out
        // once, and later calls return the stored one. On a timeout the result is empty, which
        // equals no number, so a comparison with a status fails.
        const auto until = Clock::now() + timeout;
        while (!status_ && Clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else
                std::this_thread::sleep_for(10ms);
        }
        return status_;
    }
    // Can be read while the program runs, and then gives what it has written so far.
    std::string errors() const { return fileText(errors_); }

private:
    // Stays negative when fork fails, and the destructor then has nothing to end.
    pid_t pid_ = -1;
    std::optional<int> status_;
    fs::path errors_;
};

// A test calls startDisplay() first and start() after it; start() sets `window_`, and the helpers
// for keys, clicks and pictures all act on that window through `driver_`.
class KovaWindowE2e : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps tests running side by side apart. What an earlier process of
        // the same number left is removed, since a kept game in it would change what the program
        // opens with.
        folder_ = fs::temp_directory_path() / ("kova-window-e2e-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        glyphs_ = *loadGlyphs({KOVA_GLYPHS});
    }
    void TearDown() override {
        // The connection closes before the display it leads to. The programs are locals of the
        // test body, so they have ended by now and no longer use the folder.
        driver_.reset();
        fs::remove_all(folder_);
    }

    // A virtual display of `width` x `height` and a driver for it.
    void startDisplay(int width = 1600, int height = 1000) {
        display_ = std::make_unique<VirtualDisplay>(width, height);
        ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
        driver_ = std::make_unique<X11Driver>(display_->name());
        ASSERT_TRUE(driver_->connected()) << "no XTest on " << display_->name();
    }

    // Returns once the window is there and has the keyboard. A later call points `window_` at the
    // new program's window. It returns a value, so it can only use EXPECT, not ASSERT, and a
    // missing window leaves `window_` at 0.
    std::unique_ptr<WindowProgram> start(const std::vector<std::string>& args,
                                         const std::map<std::string, std::string>& environment = {}) {
        auto program = std::make_unique<WindowProgram>(display_->name(), folder_, args, environment);
        window_ = driver_->findWindow("Kova", 30s);
        EXPECT_NE(window_, 0u) << "no window titled Kova; " << program->errors();
        if (window_) driver_->focus(window_);
        return program;
    }

    // The screen's characters as the window shows them, `columns` to a row, read through
    // the PC font: a cell of one colour reads as a blank, one that is no glyph as '?'.
    std::vector<std::string> screenRows(const Picture& picture, int columns) const {
        // Reads one window pixel for each glyph pixel, the top left of its square. With 40 columns
        // a cell is 18 pixels wide and x * 18 / 9 takes the left one of each doubled pair. With 80
        // columns at scale 2, pixel 3 of the second cell lies (9 + 3) * 2 = 24 to the right of
        // place.x.
        const ScreenPlace place = placeScreen(picture.width, picture.height);
        std::vector<std::string> rows(kScreenRows, std::string(static_cast<std::size_t>(columns), '?'));
        if (place.scale == 0) return rows;
        const int cellWidth = kImageWidth / columns;
        for (int row = 0; row < kScreenRows; ++row) {
            for (int column = 0; column < columns; ++column) {
                std::array<std::uint32_t, kGlyphWidth * kGlyphHeight> colours{};
                for (int y = 0; y < kGlyphHeight; ++y)
                    for (int x = 0; x < kGlyphWidth; ++x)
                        colours[static_cast<std::size_t>(y * kGlyphWidth + x)] =
                            picture.at(place.x + (column * cellWidth + x * cellWidth / kGlyphWidth) * place.scale,
                                       place.y + (row * kGlyphHeight + y) * place.scale);
                // The rows hold code page 437 bytes, not UTF-8, so a test looks for ñ as "\xa4".
                rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = static_cast<char>(cellCode(colours));
            }
        }
        return rows;
    }

    // Finds the character code whose glyph has exactly this pattern. Which of the two colours is
    // the foreground cannot be told from the pixels, so both are tried.
    int cellCode(const std::array<std::uint32_t, kGlyphWidth * kGlyphHeight>& colours) const {
        const std::uint32_t first = colours[0];
        std::uint32_t second = first;
        for (std::uint32_t colour : colours) {
            if (colour == first) continue;
            // While `second` equals `first` no other colour has been met; a third one means this
            // is no character cell.
            if (second != first && colour != second) return '?';
            second = colour;
        }
        if (second == first) return ' ';
        int best = '?';
        // One more than a cell's 144 pixels, so that any match beats it. A pattern may be one
        // glyph in the first colour and its inverse in the second: of one with 40 pixels set and
        // one with 104, the 40 wins. On equal counts the first found stays.
        int fewestInk = kGlyphWidth * kGlyphHeight + 1;
        for (const std::uint32_t ink : {first, second}) {
            for (int code = 0; code < 256; ++code) {
                bool same = true;
                int count = 0;
                for (int y = 0; y < kGlyphHeight && same; ++y) {
                    const unsigned bits = glyphs_[static_cast<std::size_t>(code * kGlyphHeight + y)];
                    for (int x = 0; x < kGlyphWidth && same; ++x) {
                        const bool set = colours[static_cast<std::size_t>(y * kGlyphWidth + x)] == ink;
                        // The leftmost pixel is the highest of the nine bits: x = 0 tests 0x100
                        // and x = 8 tests 1.
                        same = set == ((bits >> (kGlyphWidth - 1 - x)) & 1);
                        count += set;
                    }
                }
                if (same && count < fewestInk) {
                    best = code;
                    fewestInk = count;
                }
            }
        }
        return best;
    }

    // Waits until the window shows a screen of `columns` on which `text` appears.
    // When it does not, the screen as last read goes to the test's log.
    bool shows(const std::string& text, int columns, std::chrono::milliseconds timeout = 10s) {
        // `columns` must be the width the program is using, or the cells are cut in the wrong
        // places and the text does not match. So the same word read at 40 and at 80 columns tells
        // the menu from a game. The text must lie within one row.
        const auto until = Clock::now() + timeout;
        std::vector<std::string> rows;
        do {
            // A grab that fails keeps the rows read before, for the log.
            if (const auto picture = driver_->grab(window_)) rows = screenRows(*picture, columns);
            for (const std::string& row : rows)
                if (row.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        } while (Clock::now() < until);
        std::string screen;
        for (const std::string& row : rows) screen += "|" + row + "|\n";
        ADD_FAILURE() << "the window does not show \"" << text << "\"; it shows:\n" << screen;
        return false;
    }

    // The window's picture once it has held still (no blinking or drawing under way).
    Picture settled() {
        // Five equal comparisons 60 ms apart make 300 ms without a change, longer than a blink
        // phase of about 229 ms, so a blinking picture does not pass for a still one. There is no
        // time limit: call it on a screen that comes to rest. A failed grab starts the count
        // again.
        std::optional<Picture> last = driver_->grab(window_);
        for (int same = 0; same < 5;) {
            std::this_thread::sleep_for(60ms);
            auto now = driver_->grab(window_);
            same = now && last && now->pixels == last->pixels ? same + 1 : 0;
            last = std::move(now);
        }
        return *last;
    }

    // Waits until the window shows exactly `picture`.
    bool showsPicture(const Picture& picture, std::chrono::milliseconds timeout = 15s) {
        // Unlike shows(), it records no failure itself, so the caller must check the result.
        const auto until = Clock::now() + timeout;
        do {
            const auto now = driver_->grab(window_);
            // The widths are compared too, since pictures of different shapes can have equally
            // many pixels: 720 x 400 and 400 x 720.
            if (now && now->width == picture.width && now->pixels == picture.pixels) return true;
            std::this_thread::sleep_for(30ms);
        } while (Clock::now() < until);
        return false;
    }

    // Keys typed at the window, which is given the keyboard first (a window that went full
    // screen may have lost it).
    void keys(const std::vector<std::string>& names) {
        driver_->focus(window_);
        driver_->keys(names);
    }

    // Waits until the file at `path` holds `text`.
    static bool holds(const fs::path& path, const std::string& text, std::chrono::milliseconds timeout = 5s) {
        // The program writes the file in its own time, after the key that causes it, hence the
        // wait.
        const auto until = Clock::now() + timeout;
        while (fileText(path) != text && Clock::now() < until) std::this_thread::sleep_for(20ms);
        return fileText(path) == text;
    }
    // Whether a game is saved for the next start, in the state folder that XDG_STATE_HOME names.
    bool kept() const { return fs::exists(folder_ / "state" / "kova" / "partida.txt"); }

    // A left click on the middle of PC cell (`row`, `column`) of a screen `columns` wide.
    void click(int row, int column, int columns) {
        // The size is asked for at each click, as the window may have been resized. Rows and
        // columns count from 1: at scale 2, cell (11, 20) of 40 columns is 36 pixels wide, and its
        // middle is 19 * 36 + 18 = 702 across and (10 * 16 + 8) * 2 = 336 down.
        const auto shape = driver_->geometry(window_);
        const ScreenPlace place = placeScreen(shape->width, shape->height);
        const int cellWidth = kImageWidth / columns * place.scale;
        driver_->movePointer(window_, place.x + (column - 1) * cellWidth + cellWidth / 2,
                             place.y + ((row - 1) * kGlyphHeight + kGlyphHeight / 2) * place.scale);
        driver_->button(1, true);
        driver_->button(1, false);
    }

    fs::path folder_;
    PcGlyphs glyphs_{};
    // Declared before the driver, so destroyed after it: the connection goes before its server.
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<X11Driver> driver_;
    // The window of the last program started; 0 while none has been found.
    X11Driver::Window window_ = 0;
};

TEST_F(KovaWindowE2e, PlaysByKeysAndMouseAndRestsIdle) {
    startDisplay();
    auto program = start({"--no-title"});
    const auto shape = driver_->geometry(window_);
    ASSERT_TRUE(shape);
    // Three times would be 2160 x 1200, more than this desktop holds.
    EXPECT_EQ(shape->width, 1440) << "twice the PC's pixels on a desktop of 1600 x 1000";
    EXPECT_EQ(shape->height, 800);
    ASSERT_TRUE(shows("NUMEROS", 40)) << "the menu";

    // At rest the program does not wake up at all.
    settled();
    // Counts how often the program's main thread has gone to sleep by itself. Each wake-up ends in
    // another sleep and raises the count, so an equal count a second later means one unbroken
    // wait. Other threads are not counted.
    const auto switches = [&] {
        const std::string status = fileText("/proc/" + std::to_string(program->pid()) + "/task/" +
                                            std::to_string(program->pid()) + "/status");
        const auto at = status.find("voluntary_ctxt_switches:");
        // 24 is the length of the label; stol skips the blanks after it. The line for involuntary
        // switches contains the same words but comes later in the file.
        return std::stol(status.substr(at + 24));
    };
    const long before = switches();
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(switches(), before) << "woke up while the menu waited";

    click(11, 20, 40);  // COLORES
    // The menu has this word as well, but in 40 columns; found at 80, it is the game's own screen.
    ASSERT_TRUE(shows("COLORES", 80)) << "a click chose the menu's entry";
    keys({"Escape"});
    ASSERT_TRUE(shows("ESTUDIO", 40));
    keys({"Down", "Down", "Return"});
    ASSERT_TRUE(shows("MOV EJE", 80));
    keys({"Right", "Up"});
    ASSERT_TRUE(shows("y+", 80)) << "the moves are listed";
    // The first Escape goes back to the menu, the second leaves the program.
    keys({"Escape", "Escape"});
    EXPECT_EQ(program->exitStatus(), 0);
    // Leaving by Escape saves nothing, unlike the endings in the tests below.
    EXPECT_FALSE(kept());
}

TEST_F(KovaWindowE2e, EveryWholeScaleOfAResizedWindow) {
    startDisplay(2400, 1300);
    auto program = start({"--no-title"});
    ASSERT_TRUE(shows("NUMEROS", 40));
    driver_->resize(window_, 720, 400);
    // The picture at scale 1 is the pattern that the other sizes are compared with.
    const Picture one = settled();
    ASSERT_EQ(one.width, 720);
    struct Case {
        int width, height;
    };
    // Scale 1 with room to spare, 2 exactly, 2 with room to spare, 3 exactly, and a window smaller
    // than the 720 x 400 picture.
    for (const Case c : {Case{1000, 600}, Case{1440, 800}, Case{1500, 1100}, Case{2160, 1200}, Case{600, 333}}) {
        driver_->resize(window_, c.width, c.height);
        const ScreenPlace place = placeScreen(c.width, c.height);
        const auto shown = [&] {
            const auto picture = driver_->grab(window_);
            // The resize takes effect in its own time; until then the old size counts as not shown
            // yet.
            if (!picture || picture->width != c.width || picture->height != c.height) return false;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    const bool inside = x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
                    if (!inside && picture->at(x, y) != 0) return false;  // black around
                    // Dividing by the scale leads back to the game's pixel: at scale 2, window
                    // pixels 6 and 7 from the left both belong to pixel 3. The test for a scale
                    // above 0 must come first, as it guards the division.
                    if (inside && place.scale > 0 &&
                        picture->at(x, y) != one.at((x - place.x) / place.scale, (y - place.y) / place.scale))
                        return false;  // each game pixel a whole square of the window's
                }
            }
            return true;
        };
        const auto until = Clock::now() + 10s;
        while (!shown() && Clock::now() < until) std::this_thread::sleep_for(30ms);
        EXPECT_TRUE(shown()) << c.width << " x " << c.height << " at scale " << place.scale;
    }
    keys({"Escape"});
    EXPECT_EQ(program->exitStatus(), 0);
}

TEST_F(KovaWindowE2e, ClosingTheWindowKeepsTheGame) {
    startDisplay();
    {
        auto program = start({"--no-title"});
        keys({"Down", "Down", "Return"});
        ASSERT_TRUE(shows("MOV EJE", 80));
        keys({"Right", "Up", "Left"});
        ASSERT_TRUE(shows("x-", 80));
        // Taken before the close, to compare with what the next start shows.
        const Picture before = settled();
        driver_->close(window_);
        // Closing the window is a normal end, with status 0, where a signal gives 128 and its
        // number.
        EXPECT_EQ(program->exitStatus(), 0) << program->errors();
        ASSERT_TRUE(kept());
        auto again = start({"--no-title"});
        EXPECT_TRUE(showsPicture(before)) << "back on the same screen";
        // Checked after the picture, which shows that the new program has finished taking up the
        // game; straight after start() the file might still be there.
        EXPECT_FALSE(kept()) << "taken up";
        keys({"Escape", "Escape"});
        EXPECT_EQ(again->exitStatus(), 0);
    }
}

TEST_F(KovaWindowE2e, SignalsKeepTheGameAsInTheTerminal) {
    startDisplay();
    // Each round ends with the game taken up and left by Escape, so the next one opens at the menu
    // again.
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        auto program = start({"--no-title"});
        keys({"Return"});
        ASSERT_TRUE(shows("NUMEROS", 80));
        keys({"Right", "Down"});
        // No text is waited for after these keys, so they get time to be drawn before settled()
        // starts comparing.
        std::this_thread::sleep_for(200ms);
        const Picture before = settled();
        kill(program->pid(), signalNumber);
        // For example 143 for SIGTERM, which is signal 15.
        EXPECT_EQ(program->exitStatus(), 128 + signalNumber) << strsignal(signalNumber);
        ASSERT_TRUE(kept()) << strsignal(signalNumber);
        auto again = start({"--no-title"});
        EXPECT_TRUE(showsPicture(before)) << strsignal(signalNumber);
        keys({"Escape", "Escape"});
        EXPECT_EQ(again->exitStatus(), 0);
    }
}

TEST_F(KovaWindowE2e, TheDisplayGoingKeepsTheGame) {
    startDisplay();
    auto program = start({"--no-title"});
    keys({"Down", "Down", "Return"});
    ASSERT_TRUE(shows("MOV EJE", 80));
    keys({"Left"});
    ASSERT_TRUE(shows("x-", 80));
    // The test gives up its own connection before the server goes. After this no helper that uses
    // the driver may be called.
    driver_.reset();
    display_->stop();  // a log-out: the display goes first
    // Any status will do, as long as the program ends. Waiting for it also means that the saved
    // game is looked for only when nothing more can be written.
    EXPECT_TRUE(program->exitStatus().has_value());
    EXPECT_TRUE(kept()) << program->errors();
}

TEST_F(KovaWindowE2e, TypedBurstsAndPastesReachThePrompt) {
    startDisplay();
    auto program = start({"--no-title"});
    keys({"Down", "Down", "Return"});
    ASSERT_TRUE(shows("MOV EJE", 80));
    keys({"Right", "g"});
    ASSERT_TRUE(shows("Operador:", 80));
    driver_->focus(window_);
    // The literal is split because a hex escape takes in every hex digit that follows, and the "a"
    // of "and" is one.
    driver_->type("prueba \xc3\xb1" "and\xc3\xba");  // in one burst
    ASSERT_TRUE(shows("Operador: prueba \xa4" "and\xa3", 80)) << "every character reached the prompt";
    keys({"Return"});
    ASSERT_TRUE(shows("MOV EJE", 80));

    // Ctrl+V and the middle button paste the clipboard and the selection, line breaks left out.
    keys({"g"});
    ASSERT_TRUE(shows("Operador:", 80));
    // The paste is set off from inside the call: in X11 the owner of a selection must itself
    // answer the request for its text, so the test has to be offering it when the key arrives.
    EXPECT_TRUE(driver_->offerSelection("CLIPBOARD", "hoy\n", [&] { keys({"ctrl+v"}); }, 5s));
    ASSERT_TRUE(shows("Operador: hoy", 80));
    // The pasted text is added to what the prompt already holds, giving "hoy-2".
    EXPECT_TRUE(driver_->offerSelection("PRIMARY", "-2", [&] {
        driver_->movePointer(window_, 700, 400);
        driver_->button(2, true);
        driver_->button(2, false);
    }, 5s));
    ASSERT_TRUE(shows("Operador: hoy-2", 80));
    keys({"Return"});
    ASSERT_TRUE(shows("MOV EJE", 80));
    keys({"Escape", "Escape"});
    EXPECT_EQ(program->exitStatus(), 0);
    // Read after the program has ended, so the records are complete. They go to the working
    // folder, in code page 437 with CR LF.
    const std::string records = fileText(folder_ / "work" / "kova.txt");
    EXPECT_NE(records.find("Operador:prueba \xa4" "and\xa3\r\n"), std::string::npos);
    EXPECT_NE(records.find("Operador:hoy-2\r\n"), std::string::npos);
}

TEST_F(KovaWindowE2e, FullScreenIsRemembered) {
    // A virtual display has no window manager to make a window full screen: the test reads
    // what the window asks of one, and the setting kept.
    startDisplay();
    // Before the program starts, so that a request made while its window opens is seen too.
    driver_->watchWindowManagerRequests();
    const fs::path settings = folder_ / "state" / "kova" / "ventana.txt";
    {
        auto program = start({"--no-title"});
        ASSERT_TRUE(shows("NUMEROS", 40));
        keys({"F11"});
        EXPECT_TRUE(driver_->asksForFullScreen(window_, true, 5s));
        EXPECT_TRUE(holds(settings, "pantalla completa\n"));
        keys({"Escape"});
        EXPECT_EQ(program->exitStatus(), 0);
    }
    auto program = start({"--no-title"});
    // No key has been pressed in this run: the request comes from the setting kept by the last
    // one.
    EXPECT_TRUE(driver_->asksForFullScreen(window_, true, 5s)) << "full screen again at the next start";
    keys({"alt+Return"});
    EXPECT_TRUE(driver_->asksForFullScreen(window_, false, 5s));
    EXPECT_TRUE(holds(settings, "ventana\n"));
    keys({"Escape"});
    EXPECT_EQ(program->exitStatus(), 0);
}

TEST_F(KovaWindowE2e, TheBeepWithASoundOutputAndWithout) {
    startDisplay();
    const fs::path recorded = folder_ / "beep.raw";
    {
        // SDL's disk driver writes the samples to the named file instead of playing them.
        auto program = start({"--no-title"}, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", recorded.string()}});
        ASSERT_TRUE(shows("NUMEROS", 40));
        keys({"x"});  // refused by the menu: a beep
        const auto until = Clock::now() + 5s;
        float peak = 0;
        // The expected peak of 0.08 less the tolerance of 0.001, so the wait ends as soon as the
        // check below can pass.
        while (peak < 0.079f && Clock::now() < until) {
            std::this_thread::sleep_for(50ms);
            const std::string samples = fileText(recorded);
            // Only whole samples are read, as the file is still growing: of 4098 bytes, the last 2
            // are left alone.
            for (std::size_t at = 0; at + sizeof(float) <= samples.size(); at += sizeof(float)) {
                float sample = 0;
                // Copied, since the text's bytes need not be aligned for a float.
                std::memcpy(&sample, samples.data() + at, sizeof sample);
                peak = std::max(peak, std::abs(sample));
            }
        }
        EXPECT_NEAR(peak, 0.08f, 0.001f) << "the page's beep reached the sound output";
        keys({"Escape"});
        EXPECT_EQ(program->exitStatus(), 0);
    }
    // No sound output at all: the beeps are silent and the game goes on at once.
    auto program = start({"--no-title"}, {{"SDL_AUDIODRIVER", "none-such"}});
    ASSERT_TRUE(shows("NUMEROS", 40));
    keys({"x", "x", "x", "Down", "Return"});
    // The short limit shows that three beeps in a row do not hold up the keys behind them.
    EXPECT_TRUE(shows("COLORES", 80, 3s));
    keys({"Escape", "Escape"});
    EXPECT_EQ(program->exitStatus(), 0);
    EXPECT_EQ(program->errors(), "");
}

TEST_F(KovaWindowE2e, WithoutADisplayItSaysSoInOneLine) {
    for (const char* display : {"", ":97531"}) {
        // Made directly, as start() would wait for a window. The empty name leaves DISPLAY unset;
        // the other names a display with no server behind it.
        WindowProgram program(display, folder_, {"--no-title"}, {{"DISPLAY", display}});
        EXPECT_EQ(program.exitStatus(), 1) << display;
        // The whole error output is compared, so a further line from a library would fail too.
        EXPECT_EQ(program.errors(), "kova: no hay pantalla gráfica para la ventana (ni X11 ni Wayland)\n") << display;
    }
}

}  // namespace
}  // namespace kova
