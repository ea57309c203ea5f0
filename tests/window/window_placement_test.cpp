// Where the picture goes: the largest whole scale that fits, centred, on the output's own
// pixels; and the cell under a pixel, as the page finds it under the pointer.
#include "window/window_placement.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

TEST(KovaWindowPlacement, TheLargestWholeScaleThatFitsCentred) {
    struct Case {
        int width, height;
        ScreenPlace place;
    };
    const Case cases[] = {
        {720, 400, {0, 0, 720, 400, 1}},
        {1439, 800, {359, 200, 720, 400, 1}},     // a pixel short of 2
        {1440, 800, {0, 0, 1440, 800, 2}},
        {2000, 1000, {280, 100, 1440, 800, 2}},
        {2160, 1201, {0, 0, 2160, 1200, 3}},
        {3840, 2160, {120, 80, 3600, 2000, 5}},    // a 4K full screen
        {1000, 2000, {140, 800, 720, 400, 1}},     // tall: the width decides
        {700, 400, {0, 6, 700, 388, 0}},           // smaller than the screen: shrunk to fit
    };
    for (const Case& c : cases) EXPECT_EQ(placeScreen(c.width, c.height), c.place) << c.width << " x " << c.height;
}

TEST(KovaWindowPlacement, ANewWindowLeavesATenthOfTheDesktop) {
    EXPECT_EQ(openingScale(1920, 1053), 2);
    EXPECT_EQ(openingScale(2560, 1400), 3);
    EXPECT_EQ(openingScale(1600, 1000), 2);
    EXPECT_EQ(openingScale(800, 600), 1);
    EXPECT_EQ(openingScale(640, 400), 1);  // at least 1
}

TEST(KovaWindowPlacement, TheCellUnderAPixel) {
    const ScreenPlace place = placeScreen(2000, 1000);  // scale 2 from (280, 100)
    EXPECT_EQ(cellAtPixel(place, 80, 280, 100, false), (ScreenCell{1, 1}));
    EXPECT_EQ(cellAtPixel(place, 80, 280 + 17.9, 100 + 31.9, false), (ScreenCell{1, 1}));
    EXPECT_EQ(cellAtPixel(place, 80, 280 + 18, 100 + 32, false), (ScreenCell{2, 2}));
    EXPECT_EQ(cellAtPixel(place, 80, 1719.5, 899.5, false), (ScreenCell{25, 80}));
    EXPECT_EQ(cellAtPixel(place, 40, 280 + 35.9, 100, false), (ScreenCell{1, 1}));
    EXPECT_EQ(cellAtPixel(place, 40, 280 + 36, 100, false), (ScreenCell{1, 2}));
    // Off the screen: nothing, or the nearest cell for a drag that ends there.
    EXPECT_FALSE(cellAtPixel(place, 80, 279, 500, false));
    EXPECT_FALSE(cellAtPixel(place, 80, 1720, 500, false));
    EXPECT_FALSE(cellAtPixel(place, 80, 500, 900, false));
    EXPECT_EQ(cellAtPixel(place, 80, 0, 0, true), (ScreenCell{1, 1}));
    EXPECT_EQ(cellAtPixel(place, 80, 1999, 999, true), (ScreenCell{25, 80}));
    EXPECT_EQ(cellAtPixel(place, 40, 1999, 100, true), (ScreenCell{1, 40}));
}

}  // namespace
}  // namespace kova
