#include <gtest/gtest.h>

#include <vector>

#include "app/main_loop.h"
#include "saved/record_file.h"
#include "support/test_device.h"

namespace kova {

namespace {

// ESTUDIO, Left once (the arm is then at its end), then Left held: every further Left is
// refused with a beep. Esc Esc then ends the program at once: the bells still waiting do
// not hold it up, and at most three of them ever wait.
TEST(HeldKey, RefusedMovesThenEscEscEndWithoutWaitingForTheBells) {
    const struct {
        double repeatGap;  // seconds between the key repeats; 0: all typed ahead at once
        int mostRung;
    } cases[] = {{0.0, 1}, {1.0 / 30, 2 * 4 + 1}};
    for (const auto& c : cases) {
        TestDevice device;
        TextScreen screen(device);
        AppendingRecordFile records;
        ProgramState program{screen, device, records};
        double at = device.now() + 10.0;  // after the title
        for (const PcKey& key : {kKeyDown, kKeyDown, kKeyEnter, kKeyLeft})
            device.pushKeyAt(at += 0.1, key);
        for (int repeat = 0; repeat < 60; ++repeat) device.pushKeyAt(at += c.repeatGap, kKeyLeft);
        device.pushKeyAt(at += 0.01, kKeyEsc);
        device.pushKeyAt(at += 0.01, kKeyEsc);

        EXPECT_EQ(runKova(program), 0) << c.repeatGap;
        EXPECT_EQ(device.beeps(), 60) << c.repeatGap;  // each refused move asked for one
        EXPECT_GE(device.bellsRung(), 1) << c.repeatGap;
        EXPECT_LE(device.bellsRung(), c.mostRung) << c.repeatGap;
        EXPECT_LE(device.bellsWaiting(), BellQueue::kMostBellsWaiting) << c.repeatGap;
        EXPECT_NEAR(device.now(), at, 1e-6) << c.repeatGap;  // ended with the last key
    }
}

}  // namespace

}  // namespace kova
