#pragma once

#include <array>
#include <string_view>

#include "console/text_screen.h"

namespace kova {

inline constexpr int kTitleTop = 5;          // row of the figure's first line
inline constexpr int kTitleLastColumn = 20;  // the slide runs from column 1 to here
inline constexpr int kTitleHoldColumn = 10;  // where the figure stands still for a while
inline constexpr float kTitleStepPause = 0.15f;
inline constexpr float kTitleHoldPause = 3.0f;

// The emblem: the twelve pieces of the cross in their ordered place. Every line begins
// with blanks, so each step overwrites the previous one without leaving a trace.
inline constexpr std::array<std::string_view, 12> kTitleFigure = {
    "       &&& &&&       ",
    "       & & & &      ",
    "       &&& &&&      ",
    "   &&& &&& &&& &&&  ",
    "   & & & & & & & &  ",
    "   &&& &&& &&& &&&  ",
    "   &&& &&& &&& &&&  ",
    "   & & & & & & & &  ",
    "   &&& &&& &&& &&&  ",
    "       &&& &&&      ",
    "       & & & &    ",
    "       &&& &&&    ",
};

// Printed one blank row below the figure, at the same column.
inline constexpr std::string_view kTitleCaption = "       K O V A   ";

// Slides the figure and its caption from column 1 to kTitleLastColumn on the 40-column
// screen, then throws away the keys typed meanwhile. The last step stays on the screen.
// Still, the figure stands at kTitleHoldColumn for the hold's time instead, without sliding.
enum class TitleMotion { Sliding, Still };
void playTitle(TextScreen& screen, TitleMotion motion = TitleMotion::Sliding);

// Waits until more than `seconds` have passed on the clock, across midnight too,
// blocking on the device rather than spinning on the clock.
void pauseSeconds(TextScreen& screen, float seconds);

}  // namespace kova
