// The mouse as the page's pointer: one button at a time, a press on the screen, a drag at
// each new cell, the release on the nearest cell.
#include "window/window_pointer.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

TEST(KovaWindowPointer, PressDragAndRelease) {
    PointerTracker pointer;
    EXPECT_FALSE(pointer.press(PointerButton::Left, std::nullopt)) << "off the screen";
    EXPECT_FALSE(pointer.move({3, 3})) << "nothing held";
    EXPECT_EQ(pointer.press(PointerButton::Left, ScreenCell{8, 10}), pointerEvent(PointerAction::Press, 8, 10));
    EXPECT_FALSE(pointer.press(PointerButton::Right, ScreenCell{9, 10})) << "one button at a time";
    EXPECT_FALSE(pointer.move({8, 10})) << "the same cell";
    EXPECT_EQ(pointer.move({8, 11}), pointerEvent(PointerAction::Drag, 8, 11));
    EXPECT_EQ(pointer.move({9, 11}), pointerEvent(PointerAction::Drag, 9, 11));
    EXPECT_FALSE(pointer.release(PointerButton::Right, {9, 11})) << "not the button held";
    EXPECT_EQ(pointer.release(PointerButton::Left, {25, 1}), pointerEvent(PointerAction::Release, 25, 1));
    EXPECT_FALSE(pointer.move({1, 1}));
    EXPECT_FALSE(pointer.release(PointerButton::Left, {1, 1}));

    EXPECT_EQ(pointer.press(PointerButton::Right, ScreenCell{2, 2}), pointerEvent(PointerAction::Press, 2, 2, PointerButton::Right));
    pointer.drop();  // the window lost the mouse meanwhile
    EXPECT_FALSE(pointer.release(PointerButton::Right, {2, 2}));
    EXPECT_TRUE(pointer.press(PointerButton::Left, ScreenCell{2, 2}));
}

}  // namespace
}  // namespace kova
