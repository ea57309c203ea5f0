// kova-window-probe: plays the window on an X display from a script (the page comparison
// and the benchmarks run it), as a player would. On $DISPLAY:
//   kova-window-probe find TITLE            the window's id, once it shows (within 30 s)
//   kova-window-probe keys ID KEY...        presses keys (X names, "ctrl+v"); gives ID the keyboard first
//   kova-window-probe type ID TEXT          types UTF-8 text in one burst
//   kova-window-probe grab ID FILE          the window's pixels as a binary PPM
//   kova-window-probe resize ID W H         resizes it; waits until the server has
//   kova-window-probe close ID              closes it as a window manager's close button does
//   kova-window-probe latency ID KEY1 KEY2 N
//                                           presses KEY1 (a move) and finds a pixel it changed,
//                                           then presses KEY2 and KEY1 by turns (the move undone
//                                           and made again), N times, printing the milliseconds
//                                           from each key until that pixel changes
//   kova-window-probe first-frame X Y PROGRAM ARG...
//                                           starts the program and prints the milliseconds
//                                           until its window "Kova" shows a pixel at (X, Y)
//                                           that is not black; the program is left running
//                                           and its process id printed after
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/x11_driver.h"

using kova::testing::X11Driver;
using Clock = std::chrono::steady_clock;

namespace {

int usage() {
    std::fprintf(stderr, "usage: kova-window-probe find|keys|type|grab|resize|close|latency|first-frame ...\n");
    return 2;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The pixel (x, y) of the window, or -1 when it cannot be read.
long pixelAt(X11Driver& driver, X11Driver::Window window, int x, int y) {
    const auto pixel = driver.pixel(window, x, y);
    return pixel ? static_cast<long>(*pixel) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const char* display = std::getenv("DISPLAY");
    X11Driver driver(display ? display : "");
    if (!driver.connected()) {
        std::fprintf(stderr, "kova-window-probe: no X display with XTest at DISPLAY\n");
        return 1;
    }
    const std::string& command = args[0];
    if (command == "first-frame" && args.size() >= 4) {
        const int x = std::stoi(args[1]), y = std::stoi(args[2]);
        const Clock::time_point start = Clock::now();
        const pid_t program = fork();
        if (program == 0) {
            // Its output is not the probe's, which a caller may be reading to its end.
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            std::vector<char*> argv2;
            for (std::size_t i = 3; i < args.size(); ++i) argv2.push_back(const_cast<char*>(args[i].c_str()));
            argv2.push_back(nullptr);
            execvp(argv2[0], argv2.data());
            _exit(127);
        }
        const X11Driver::Window window = driver.findWindow("Kova", std::chrono::seconds(30));
        while (window && millisecondsSince(start) < 30000 && pixelAt(driver, window, x, y) <= 0) {
        }
        if (!window || pixelAt(driver, window, x, y) <= 0) return 1;
        std::printf("%.1f %d\n", millisecondsSince(start), static_cast<int>(program));
        return 0;
    }
    if (command == "find" && args.size() == 2) {
        const X11Driver::Window window = driver.findWindow(args[1], std::chrono::seconds(30));
        if (!window) return 1;
        std::printf("%lu\n", window);
        return 0;
    }
    if (args.size() < 2) return usage();
    const X11Driver::Window window = std::stoul(args[1]);
    if (command == "keys") {
        driver.focus(window);
        driver.keys(std::vector<std::string>(args.begin() + 2, args.end()));
    } else if (command == "type" && args.size() == 3) {
        driver.focus(window);
        driver.type(args[2]);
    } else if (command == "grab" && args.size() == 3) {
        const auto picture = driver.grab(window);
        if (!picture) return 1;
        std::ofstream out(args[2], std::ios::binary);
        out << "P6\n" << picture->width << " " << picture->height << "\n255\n";
        for (std::uint32_t pixel : picture->pixels) {
            const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
            out.write(rgb, 3);
        }
        if (!out) return 1;
    } else if (command == "resize" && args.size() == 4) {
        driver.resize(window, std::stoi(args[2]), std::stoi(args[3]));
    } else if (command == "close" && args.size() == 2) {
        driver.close(window);
    } else if (command == "latency" && args.size() == 5) {
        driver.focus(window);
        const auto before = driver.grab(window);
        driver.keys({args[2]});
        // The first pixel the move changes, once it has been drawn.
        int changedX = -1, changedY = -1;
        for (const Clock::time_point start = Clock::now(); changedX < 0 && millisecondsSince(start) < 5000;) {
            const auto after = driver.grab(window);
            for (std::size_t i = 0; before && after && i < after->pixels.size() && changedX < 0; ++i) {
                if (after->pixels[i] == before->pixels[i]) continue;
                changedX = static_cast<int>(i) % after->width;
                changedY = static_cast<int>(i) / after->width;
            }
        }
        if (changedX < 0) return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the first frame settled
        const int count = std::stoi(args[4]);
        double total = 0;
        for (int i = 0; i < count; ++i) {
            const long shown = pixelAt(driver, window, changedX, changedY);
            const Clock::time_point start = Clock::now();
            driver.keys({args[i % 2 == 0 ? 3 : 2]});
            while (pixelAt(driver, window, changedX, changedY) == shown) {
                if (millisecondsSince(start) > 5000) return 1;
            }
            const double took = millisecondsSince(start);
            total += took;
            std::printf("%.2f\n", took);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::printf("mean %.2f\n", total / count);
    } else {
        return usage();
    }
    return 0;
}
