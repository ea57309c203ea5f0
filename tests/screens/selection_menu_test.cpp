/*
 * Runs the selection menu on a simulated device and checks the drawn cells, the chosen number and
 * the beeps. Input is queued before runSelectionMenu is called, which reads it until an entry is
 * chosen or Esc leaves with 0. The menu stays on the screen afterwards, so the tests read its
 * characters and colours once the call has returned. With the corner at row 7, column 11, the
 * title is on row 8 and entry n on row 9 + n.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_device.h"
#include "support/text_screens.h"
#include "console/text_screen.h"
#include "screens/selection_menu.h"

namespace kova {

namespace {

// The first string is the title and the others are entries numbered from 1. The title is 17
// characters wide and shorter entries are filled up to that, so the inside of the box covers
// columns 12 to 28.
const std::vector<std::string> kMainMenu = {"      KOVA       ", "     NUMEROS", "     COLORES",
                                            "     ESTUDIO",      "     AYUDA",   "     FIN"};

// The device is declared before the screen because the screen is built on it. Tests also call
// SetUp between runs to clear the screen; the device carries on, so its beeps add up over the
// runs.
struct MenuTest : ::testing::Test {
    TestDevice device;
    TextScreen screen{device};
    MenuShown shown;
    void SetUp() override {
        clearTextScreen(screen, 40);
    }
    // The keys have to end with Enter or Esc, since nothing else makes the menu return and the
    // device would run out of input.
    int run(const std::vector<PcKey>& keys, const std::vector<std::string>& items = kMainMenu) {
        device.pushKeys(keys);
        return runSelectionMenu(screen, items, 7, 11, shown);
    }
    // The row of the entry that is shown in the highlight colours (0 when none or several).
    int highlightedRow() {
        int found = 0;
        for (int row = 10; row <= 14; ++row) {
            const Cell& c = screen.cell(row, 12);
            // Column 12 is a blank in front of the entry's text, so this finds the bar and not the
            // letters. A second match turns found into -1 and further ones keep it there, so no
            // expected row can match when two entries are lit.
            if (c.foreground == 1 && c.background == 7) found = found ? -1 : row;
        }
        return found;
    }
};

TEST_F(MenuTest, DrawsTheBoxCellByCell) {
    run({kKeyEnter});
    const char* rows[] = {
        "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
        "\xB3      KOVA       \xB3",
        "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4",
        "\xB3     NUMEROS     \xB3",
        "\xB3     COLORES     \xB3",
        "\xB3     ESTUDIO     \xB3",
        "\xB3     AYUDA       \xB3",
        "\xB3     FIN         \xB3",
        "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9",
    };
    // The width of 19 is the 17 columns inside plus the frame on both sides.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(screen.text(7 + i, 11, 19), rows[i]) << "row " << 7 + i;
    for (int row = 7; row <= 15; ++row) {
        EXPECT_EQ(screen.cell(row, 11).foreground, 11);
        EXPECT_EQ(screen.cell(row, 29).foreground, 11);
        EXPECT_EQ(screen.cell(row, 29).background, 1);
        // Columns 10 and 30 lie just outside the frame and must stay blank.
        EXPECT_EQ(screen.cell(row, 10).character, ' ');
        EXPECT_EQ(screen.cell(row, 30).character, ' ');
    }
    EXPECT_EQ(screen.cell(8, 18).foreground, 7);
    EXPECT_EQ(screen.text(8, 18, 4), "KOVA");
    EXPECT_EQ(screen.text(10, 17, 7), "NUMEROS");
    EXPECT_EQ(highlightedRow(), 10);
    // The bar fills the whole inside width, blanks included, and not only the word.
    for (int col = 12; col <= 28; ++col) EXPECT_EQ(screen.cell(10, col).background, 7) << col;
    EXPECT_EQ(screen.cell(11, 12).foreground, 7);
    EXPECT_EQ(screen.cell(11, 12).background, 1);
}

TEST_F(MenuTest, KeysChooseAndWrap) {
    const struct {
        std::vector<PcKey> keys;
        int result;
    } cases[] = {
        {{kKeyEnter}, 1},
        {{kKeyUp, kKeyEnter}, 5},
        {{kKeyDown, kKeyDown, kKeyEnter}, 3},
        {{kKeyUp, kKeyDown, kKeyEnter}, 1},
        {{kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter}, 1},
        {{kKeyDown, kKeyDown, kKeyEsc}, 0},
        {{kKeyEsc}, 0},
    };
    // The selection starts at 1 and wraps both ways: up gives 5, and five downs pass 2, 3, 4 and 5
    // back to 1. Esc gives 0 wherever the selection stands.
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(run(c.keys), c.result);
        EXPECT_EQ(device.beeps(), 0);
        // The highlight's colours remain the screen's current ones after the menu returns,
        // whichever key ended it.
        EXPECT_EQ(screen.foreground(), 1);
        EXPECT_EQ(screen.background(), 7);
    }
}

TEST_F(MenuTest, WrapLeavesOneHighlightAndRestoresTheOldEntry) {
    run({kKeyUp, kKeyEsc});
    EXPECT_EQ(highlightedRow(), 14);
    EXPECT_EQ(screen.cell(10, 12).foreground, 7);
    EXPECT_EQ(screen.cell(10, 12).background, 1);
    SetUp();
    run({kKeyUp, kKeyDown, kKeyEsc});
    EXPECT_EQ(highlightedRow(), 10);
}

TEST_F(MenuTest, EveryOtherKeyBeepsOnceAndChangesNothing) {
    const std::vector<PcKey> others = {kKeyLeft, kKeyRight, 'a', 'Q', '1',
                                         kKeyBackspace, PcKey::extended(59), PcKey::extended(0xFF),
                                         '\t', ' '};
    // Moving to entry 2 first means that a stray key which moved or reset the selection would
    // change the result.
    std::vector<PcKey> keys = {kKeyDown};
    keys.insert(keys.end(), others.begin(), others.end());
    keys.push_back(kKeyEnter);
    EXPECT_EQ(run(keys), 2);
    EXPECT_EQ(device.beeps(), static_cast<int>(others.size()));
    EXPECT_EQ(highlightedRow(), 11);
}

// Up and down wrap onto the same entry. It must be lit again after its normal colours are
// restored; in the other order the only entry would end up dark.
TEST_F(MenuTest, SingleEntryStaysHighlighted) {
    const std::vector<std::string> items = {"  TITLE  ", "  ONE"};
    device.pushKeys({kKeyUp, kKeyDown, kKeyUp});
    device.pushKey(kKeyEnter);
    EXPECT_EQ(runSelectionMenu(screen, items, 7, 11, shown), 1);
    EXPECT_EQ(screen.text(10, 12, 9), "  ONE    ");
    EXPECT_EQ(screen.cell(10, 12).background, 7);
    EXPECT_EQ(device.beeps(), 0);
}

// A left click on an entry inside the box chooses it at once, highlighted as the keys
// would leave it; clicks elsewhere, pressed and released apart, or with another button do
// nothing and do not beep.
TEST_F(MenuTest, AClickOnAnEntryChoosesItAndNothingElseActs) {
    struct Case {
        const char* what;
        std::vector<InputEvent> before;  // ignored input ahead of the click
        int row;
        int column;
        int chosen;
    };
    const auto press = [](int row, int column, PointerButton button = PointerButton::Left) {
        return pointerEvent(PointerAction::Press, row, column, button);
    };
    const auto release = [](int row, int column) { return pointerEvent(PointerAction::Release, row, column); };
    // Where a press is released on another entry or made with the right button, the final click
    // falls on an entry that the earlier input did not touch, so a wrong choice shows in the
    // number returned.
    const Case cases[] = {
        {"NUMEROS, at its left edge", {}, 10, 12, 1},
        {"COLORES, in its blanks", {}, 11, 25, 2},
        {"FIN, at its right edge", {}, 14, 28, 5},
        {"ESTUDIO after clicks on the frame, the title, outside", {press(10, 11), release(10, 11), press(8, 15),
                                                                   release(8, 15), press(3, 3), release(3, 3),
                                                                   press(15, 20), release(15, 20)}, 12, 20, 3},
        {"AYUDA after a press released on another entry", {press(10, 15), release(11, 15)}, 13, 15, 4},
        {"AYUDA after a right click on FIN", {press(14, 15, PointerButton::Right), release(14, 15)}, 13, 15, 4},
        {"COLORES after a drag that comes back", {press(11, 15), pointerEvent(PointerAction::Drag, 12, 15)}, 11, 16, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own device and screen, so unread input, beeps or colours cannot carry
        // over into the next one.
        TestDevice d;
        TextScreen s{d};
        s.selectTextMode();
        s.setWidth(40);
        for (const InputEvent& input : c.before) d.pushInput(input);
        d.pushClick(c.row, c.column);
        MenuShown menu;
        EXPECT_EQ(runSelectionMenu(s, kMainMenu, 7, 11, menu), c.chosen);
        EXPECT_EQ(d.beeps(), 0);
        EXPECT_EQ(d.keysWaiting(), 0u);
        // Entry n is on row 9 + n, so choosing ESTUDIO, number 3, must leave row 12 lit even
        // though no arrow key moved the bar there.
        const Cell& highlighted = s.cell(9 + c.chosen, 12);
        EXPECT_EQ(highlighted.foreground, 1);
        EXPECT_EQ(highlighted.background, 7);
    }
}

}  // namespace

}  // namespace kova
