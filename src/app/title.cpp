#include "app/title.h"

namespace kova {

namespace {

constexpr int kFigureColour = 7;   // light grey
constexpr int kCaptionColour = 0;  // black
constexpr int kBackground = 1;     // blue
constexpr int kBorder = 1;
constexpr double kSecondsPerDay = 86400.0;

void drawStep(TextScreen& screen, int column) {
    screen.setColours(kFigureColour, kBackground, kBorder);
    int row = kTitleTop;
    for (std::string_view line : kTitleFigure) {
        screen.moveCursor(row++, column);
        screen.printLine(line);
    }
    screen.setColours(kCaptionColour, kBackground);
    screen.moveCursor(kTitleTop + static_cast<int>(kTitleFigure.size()) + 1, column);
    screen.printLine(kTitleCaption);
}

}  // namespace

void playTitle(TextScreen& screen) {
    screen.selectTextMode();
    screen.setWidth(40);
    screen.setColours(kFigureColour, kBackground, kBorder);
    screen.clearScreen();
    for (int column = 1; column <= kTitleLastColumn; ++column) {
        drawStep(screen, column);
        pauseSeconds(screen, column == kTitleHoldColumn ? kTitleHoldPause : kTitleStepPause);
    }
    screen.discardWaitingKeys();
}

void pauseSeconds(TextScreen& screen, float seconds) {
    // Each clock read lets the device idle for a moment, so this loop does not spin.
    const double start = screen.clockSeconds();
    for (;;) {
        double elapsed = screen.clockSeconds() - start;
        if (elapsed < 0) elapsed += kSecondsPerDay;  // the clock went back to 0 at midnight
        if (elapsed > seconds) return;
    }
}

}  // namespace kova
