/*
 * Exercises a text screen that draws into a test device, along with the number and string helpers
 * used for printing. Printing changes the screen's cells and cursor, which the tests read back
 * directly with row and column counted from 1. The device sees a change only at the next wait or
 * poll, so the timing tests count its presents around such calls. Input takes the opposite path: a
 * test queues keys, pastes or pointer events on the device, and the screen's polls and waits take
 * them out in order.
 */
#include <gtest/gtest.h>

#include "support/test_device.h"
#include "support/text_screens.h"
#include "console/text.h"
#include "console/text_screen.h"

namespace kova {

namespace {

// The screen holds on to the device, so the device must stay declared first: members are built in
// declaration order and destroyed in reverse.
struct ScreenTest : ::testing::Test {
    TestDevice device;
    TextScreen screen{device};
    void SetUp() override {
        clearTextScreen(screen, 40);
    }
};

// The first place is the sign's, blank unless the number is negative, and one blank follows the
// digits: 7 gives " 7 " and -12 gives "-12 ". The last two cases are the ends of the signed 16-bit
// range.
TEST(NumberText, SignDigitsAndBlank) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{7, " 7 "}, {0, " 0 "}, {-12, "-12 "}, {123, " 123 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(TextHelpers, BehaveOnBytes) {
    EXPECT_EQ(toUpper("g"), "G");
    // Read as a C string, this literal ends at its NUL, so two bytes are expected back. The next
    // case passes an explicit length to keep a NUL inside the text.
    EXPECT_EQ(toUpper("\xA0z\x00"), "\xA0Z");
    EXPECT_EQ(toUpper(std::string("\0h", 2)), std::string("\0H", 2));
    EXPECT_EQ(repeatChar(3, "\xC4"), "\xC4\xC4\xC4");
    EXPECT_EQ(spaces(0), "");
    EXPECT_EQ(leftPart("abc", 5), "abc");
    EXPECT_EQ(leftPart("abc", 2), "ab");
}

TEST_F(ScreenTest, ClearGivesBlueRowsAndHomeCursor) {
    screen.moveCursor(5, 5);
    screen.setColours(7, 1);
    screen.clearScreen();
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 40; ++col) {
            EXPECT_EQ(screen.cell(row, col).background, 1);
            EXPECT_EQ(screen.cell(row, col).character, ' ');
        }
}

TEST_F(ScreenTest, PrintedTextTakesCurrentColoursAndAdvancesCursor) {
    // 23 is 16 + 7: the 16 asks for blinking, and the cell keeps colour 7 and the blink
    // separately.
    screen.setColours(23, 1);
    screen.moveCursor(7, 11);
    screen.printText("1234567890123456789");
    EXPECT_EQ(screen.cursorColumn(), 30);
    EXPECT_EQ(screen.text(7, 11, 19), "1234567890123456789");
    EXPECT_EQ(screen.cell(7, 11).foreground, 7);
    EXPECT_TRUE(screen.cell(7, 11).blink);
    EXPECT_EQ(screen.cell(7, 30).character, ' ');
}

TEST_F(ScreenTest, FitRuleMovesTextToNextRow) {
    screen.moveCursor(3, 35);
    // Ten characters from column 35 would need columns 35 to 44 of a 40-column row, so the text
    // moves down whole and leaves the rest of row 3 blank.
    screen.printText("ABCDEFGHIJ");
    EXPECT_EQ(screen.text(4, 1, 10), "ABCDEFGHIJ");
    EXPECT_EQ(screen.text(3, 35, 6), "      ");
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorColumn(), 11);
}

TEST_F(ScreenTest, TextFromColumnOneLongerThanRowWraps) {
    screen.moveCursor(3, 1);
    // Already at column 1, the text would fit no better on the next row, so it is split: 40
    // characters here and 5 below.
    screen.printText(std::string(45, 'x'));
    EXPECT_EQ(screen.text(3, 1, 40), std::string(40, 'x'));
    EXPECT_EQ(screen.text(4, 1, 6), "xxxxx ");
}

TEST_F(ScreenTest, FullRowThenLineEndMovesDownOneRow) {
    screen.setWidth(80);
    screen.moveCursor(2, 1);
    screen.printText(std::string(80, '-'));
    // A full row leaves the cursor one past the last column, still on row 2. The line end then
    // moves down one row in total, with no blank row between.
    EXPECT_EQ(screen.cursorColumn(), 81);
    EXPECT_EQ(screen.cursorRow(), 2);
    screen.printLine("");
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(ScreenTest, LineEndOnRows24And25ScrollsWindowKeepingRow25) {
    for (int lineEndRow : {24, 25}) {
        // The second pass needs the fresh blue screen again, since the first leaves scrolled
        // letters and red as the current background.
        SetUp();
        for (int row = 1; row <= 25; ++row) {
            screen.moveCursor(row, 1);
            screen.printText(std::string(1, static_cast<char>('A' + row - 1)));
        }
        // Set after the letters are printed, so red can appear only in the row blanked by the
        // scroll, while row 25 keeps its blue.
        screen.setColours(7, 4);
        screen.moveCursor(lineEndRow, 2);
        screen.printLine("");
        EXPECT_EQ(screen.cursorRow(), 24);
        EXPECT_EQ(screen.cursorColumn(), 1);
        EXPECT_EQ(screen.text(1, 1, 1), "B");
        EXPECT_EQ(screen.text(23, 1, 1), "X");
        EXPECT_EQ(screen.text(24, 1, 1), " ");
        EXPECT_EQ(screen.cell(24, 1).background, 4);
        EXPECT_EQ(screen.text(25, 1, 1), "Y");
        EXPECT_EQ(screen.cell(25, 1).background, 1);
    }
}

TEST_F(ScreenTest, SetWidthBlanksOnlyOnChange) {
    screen.moveCursor(5, 5);
    screen.printText("abc");
    screen.setWidth(40);
    EXPECT_EQ(screen.text(5, 5, 3), "abc");
    EXPECT_EQ(screen.cursorColumn(), 8);
    screen.setColours(14, 3);
    screen.setWidth(80);
    EXPECT_EQ(screen.width(), 80);
    EXPECT_EQ(screen.text(5, 5, 3), "   ");
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.foreground(), 14);
    EXPECT_EQ(screen.background(), 3);
}

TEST_F(ScreenTest, SelectTextModeKeepsScreenWhenAlreadyText) {
    screen.moveCursor(2, 2);
    screen.printText("k");
    screen.selectTextMode();
    EXPECT_EQ(screen.text(2, 2, 1), "k");
    EXPECT_EQ(screen.cursorColumn(), 3);
}

TEST_F(ScreenTest, EveryWaitPresentsChangesFirstAndOnlyWhenChanged) {
    device.stopWhenKeysRunOut(0);
    device.pushKeyAt(device.now() + 1.0, 'k');
    // Runs the wait twice: the first must present the pending change once, the second nothing.
    // From the second use on, the x overwrites an identical x, so a print counts as a change even
    // when the cells end up the same.
    const auto changeThen = [&](auto wait) {
        const int before = device.presents();
        screen.moveCursor(1, 1);
        screen.printText("x");
        wait();
        EXPECT_EQ(device.presents(), before + 1);
        wait();
        EXPECT_EQ(device.presents(), before + 1);
    };
    changeThen([&] { screen.pollKey(); });
    changeThen([&] { screen.clockSeconds(); });
    changeThen([&] { screen.beep(); });
    changeThen([&] { screen.pauseFor(std::chrono::milliseconds(1)); });
    changeThen([&] { screen.discardWaitingKeys(); });
    // Each run of the wait takes a key, so each pushes its own.
    changeThen([&] { device.pushKey('k'); screen.waitForKey(); });
}

// The test device's clock moves only in waits: to the deadline, or to the next key.
TEST_F(ScreenTest, WaitsJumpTheClockReadsDoNot) {
    const double start = device.now();
    EXPECT_EQ(screen.clockSeconds(), start);
    EXPECT_EQ(screen.clockSeconds(), start);  // reading the clock takes no time
    EXPECT_EQ(screen.pollKey(), PcKey{});
    EXPECT_EQ(device.now(), start);

    device.pushKeyAt(start + 2.0, 'a');
    screen.pauseFor(std::chrono::milliseconds(500));  // the key comes later and waits
    EXPECT_DOUBLE_EQ(device.now(), start + 0.5);
    EXPECT_EQ(screen.pollKey(), PcKey{});
    EXPECT_EQ(screen.waitForKey(), 'a');
    EXPECT_DOUBLE_EQ(device.now(), start + 2.0);
    // The clock stands at start + 2 and no key is left, so the wait runs to its deadline at start
    // + 3. The wait below has no deadline to run to and throws instead of hanging.
    EXPECT_EQ(device.device().waitForInput(screen.now() + std::chrono::seconds(1)).kind, InputKind::None);
    EXPECT_DOUBLE_EQ(device.now(), start + 3.0);
    EXPECT_THROW(screen.waitForKey(), TestDevice::KeysExhausted);
}

TEST_F(ScreenTest, PastedTextWaitsWhilePastesAreAcceptedAmongTypedKeys) {
    device.pushKey('t');
    device.pushPaste("pq");
    device.pushPaste("rs");
    device.pushKeyAt(device.now() + 1.0, 'L');
    screen.acceptPaste(true);
    EXPECT_EQ(screen.pollInput(), keyEvent('t'));
    EXPECT_EQ(screen.pollInput(), textEvent("pq"));
    screen.acceptPaste(false);  // the rest of the paste goes
    // Only 'L' is left; it counts as waiting although its time is still a second ahead.
    EXPECT_EQ(device.keysWaiting(), 1u);
    EXPECT_EQ(screen.waitForKey(), 'L');
}

TEST_F(ScreenTest, KeyWaitsPassOverOtherInput) {
    device.pushPointer(PointerAction::Press, 3, 4);
    device.pushPaste("pq");
    device.pushKey('k');
    // A single poll passes over the pointer event and the paste, and takes them off the queue too,
    // as the zero count below shows.
    EXPECT_EQ(screen.pollKey(), 'k');
    EXPECT_EQ(device.keysWaiting(), 0u);
}

TEST_F(ScreenTest, PollDeliversKeysInOrder) {
    device.pushKeys({kKeyLeft, kKeyEsc});
    // An extended key's text is a NUL followed by its scan code, so the expected string needs an
    // explicit length.
    EXPECT_EQ(screen.pollKey().text(), std::string("\0K", 2));
    EXPECT_EQ(screen.pollKey().text(), "\x1B");
    device.stopWhenKeysRunOut(0);
    EXPECT_EQ(screen.pollKey(), PcKey{});
}

}  // namespace

}  // namespace kova
