/*
 * Runs the whole program through runKova on a simulated device, whose clock, keys and screen the
 * tests can set and read. The keys must be queued before the call, as it returns only when the
 * program ends. Where no key ends it, stopWhenKeysRunOut makes the device throw KeysExhausted out
 * of runKova, and the screen can then be read as the program left it.
 */
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "support/test_device.h"
#include "saved/record_file.h"

namespace kova {

namespace {

// The title throws away the keys typed while it plays, so the menu's keys come later.
constexpr double kAfterTitle = 10.0;
void typeAfterTitle(TestDevice& device, const std::vector<PcKey>& keys) {
    double at = device.now() + kAfterTitle;
    // at grows before each push, so the first key comes 10.01 seconds from now and the next one at
    // 10.02.
    for (const PcKey& key : keys) device.pushKeyAt(at += 0.01, key);
}

// The members are built in this order: the screen needs the device, and the program needs all
// three.
struct ProgramTest : ::testing::Test {
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};
};

TEST_F(ProgramTest, EscAndFinEndWithStatusZeroOnAClearedScreen) {
    // Up from the first entry wraps round to the one that ends the program, as Esc does.
    for (const auto& keys : {std::vector<PcKey>{kKeyEsc}, std::vector<PcKey>{kKeyUp, kKeyEnter}}) {
        TestDevice d;
        TextScreen s{d};
        AppendingRecordFile r;
        ProgramState p{s, d, r};
        typeAfterTitle(d, keys);
        EXPECT_EQ(runKova(p), 0);
        EXPECT_EQ(p.gameMode, GameMode::None);
        // The last clear uses the highlight's colours, 1 on 7.
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(s.text(row, 1, 40), std::string(40, ' '));
            EXPECT_EQ(s.cell(row, 20).background, 7);
        }
        EXPECT_EQ(s.width(), 40);
        EXPECT_EQ(d.beeps(), 0);
    }
}

TEST_F(ProgramTest, StartUpSetsKeyTextsAndSeedsFromTheClock) {
    device.setClock(3600.5);
    typeAfterTitle(device, {kKeyEsc});
    runKova(program);
    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end.
    EXPECT_EQ(kKeyLeft.text(), std::string("\0K", 2));
    EXPECT_EQ(kKeyRight.text(), std::string("\0M", 2));
    EXPECT_EQ(kKeyUp.text(), std::string("\0H", 2));
    EXPECT_EQ(kKeyDown.text(), std::string("\0P", 2));
    EXPECT_EQ(kKeyEsc.text(), "\x1B");
    EXPECT_EQ(kKeyEnter.text(), "\r");
    EXPECT_EQ(kKeyBackspace.text(), "\b");
    EXPECT_NEAR(device.lastSeed(), 3600.5, 0.01);
}

TEST_F(ProgramTest, MenuIsBlueFortyColumnBox) {
    device.stopWhenKeysRunOut(1000);
    EXPECT_THROW(runKova(program), TestDevice::KeysExhausted);
    EXPECT_EQ(screen.width(), 40);
    EXPECT_EQ(screen.border(), 1);
    EXPECT_EQ(screen.text(10, 17, 7), "NUMEROS");
    EXPECT_EQ(screen.cell(10, 17).background, 7);
    EXPECT_EQ(screen.cell(1, 1).background, 1);
    EXPECT_EQ(screen.cell(25, 40).background, 1);
}

TEST_F(ProgramTest, WithoutTheTitleTheMenuTakesTheFirstKeyAtOnce) {
    // The title would throw away a key typed at start and take six seconds.
    const double start = device.now();
    device.pushKey(kKeyDown);
    device.pushKey(kKeyEnter);  // COLORES
    device.stopWhenKeysRunOut(1000);
    program.options.showTitle = false;
    EXPECT_THROW(runKova(program), TestDevice::KeysExhausted);
    EXPECT_EQ(program.gameMode, GameMode::Colores);
    EXPECT_LT(device.now() - start, 1.0);
}

}  // namespace

}  // namespace kova
