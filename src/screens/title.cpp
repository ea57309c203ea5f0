#include "screens/title.h"

#include <chrono>
#include <cmath>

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

void playTitle(TextScreen& screen, TitleMotion motion) {
    screen.selectTextMode();
    screen.setWidth(40);
    screen.setColours(kFigureColour, kBackground, kBorder);
    screen.clearScreen();
    if (motion == TitleMotion::Still) {
        drawStep(screen, kTitleHoldColumn);
        pauseSeconds(screen, kTitleHoldPause);
        screen.discardWaitingKeys();
        return;
    }
    for (int column = 1; column <= kTitleLastColumn; ++column) {
        drawStep(screen, column);
        pauseSeconds(screen, column == kTitleHoldColumn ? kTitleHoldPause : kTitleStepPause);
    }
    screen.discardWaitingKeys();
}

void pauseSeconds(TextScreen& screen, float seconds) {
    const double start = screen.clockSeconds();
    for (;;) {
        double elapsed = screen.clockSeconds() - start;
        if (elapsed < 0) elapsed += kSecondsPerDay;  // the clock went back to 0 at midnight
        if (elapsed > seconds) return;
        // Block for the rest, rounded up to the next microsecond so that one round is
        // normally enough; another round follows only if the clock of the day lags.
        const double rest = seconds - elapsed;
        screen.pauseFor(std::chrono::microseconds(static_cast<long long>(std::floor(rest * 1e6)) + 1));
    }
}

}  // namespace kova
