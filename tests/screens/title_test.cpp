#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "screens/title.h"
#include "support/test_device.h"
#include "console/text.h"
#include "console/text_screen.h"

namespace kova {

namespace {

constexpr double kDay = 86400.0;
constexpr int kCaptionRow = kTitleTop + 13;

// Seconds from `from` to `to` on a clock that wraps at midnight.
double secondsBetween(double from, double to) { return to >= from ? to - from : to + kDay - from; }

// What row `row` of the 40-column screen shows once the title has been printed at `column`.
std::string expectedTitleRow(int row, int column) {
    std::string line;
    if (row >= kTitleTop && row < kTitleTop + 12) line = kTitleFigure[static_cast<std::size_t>(row - kTitleTop)];
    if (row == kCaptionRow) line = kTitleCaption;
    std::string text = spaces(40);
    text.replace(static_cast<std::size_t>(column - 1), line.size(), line);
    return text;
}

// Records every picture the display is given: the time and, while the title runs, the
// column it stands at and whether the whole screen is exactly that step. Gives up on a
// wait that never ends, so a broken pause fails instead of hanging.
struct TitleDevice : TestDevice {
    struct Shown {
        double time;
        int width;
        int column;        // the title's column, 0 when the caption is not on row 18
        bool exactStep;    // the screen is the title at that column and nothing else
        std::string counter;  // cells 60..66 of row 23 on an 80-column screen
        std::string row8;
    };
    std::vector<Shown> shown;
    int pauses = 0;

    void present(const TextScreen& screen) override {
        TestDevice::present(screen);
        Shown s{now(), screen.width(), 0, false, {}, {}};
        const std::string caption = screen.text(kCaptionRow, 1, screen.width());
        const std::size_t at = caption.find(kTitleCaption.substr(7, 7));
        if (screen.width() == 40 && at != std::string::npos) {
            s.column = static_cast<int>(at) - 6;
            s.exactStep = true;
            for (int row = 1; row <= 25; ++row)
                if (screen.text(row, 1, 40) != expectedTitleRow(row, s.column)) s.exactStep = false;
        }
        if (screen.width() == 80) s.counter = screen.text(23, 60, 7);
        s.row8 = screen.text(8, 1, screen.width());
        shown.push_back(s);
    }

    void pauseUntil(Instant deadline) override {
        if (++pauses > 1000) throw std::runtime_error("the pause never ends");
        TestDevice::pauseUntil(deadline);
    }
};

struct TitleRun {
    TitleDevice device;
    TextScreen screen{device};
    explicit TitleRun(double start) { device.setClock(start); }
};

TEST(TitleFigure, HasTheLineWidthsAndMargins) {
    ASSERT_EQ(kTitleFigure.size(), 12u);
    for (std::size_t i = 0; i < kTitleFigure.size(); ++i) {
        const std::string_view line = kTitleFigure[i];
        EXPECT_EQ(line.size(), i == 0 ? 21u : i < 10 ? 20u : 18u) << i;
        EXPECT_EQ(line.substr(0, 2), "  ") << i;
        EXPECT_NE(line.find('&'), std::string_view::npos) << i;
        EXPECT_LE(line.find_last_of('&'), 19u) << i;
        EXPECT_EQ(line.find_first_not_of(" &"), std::string_view::npos) << i;
    }
    EXPECT_EQ(kTitleCaption, "       K O V A   ");
}

void expectSlideTimings(const TitleDevice& device, double start) {
    const auto& shown = device.shown;
    ASSERT_EQ(shown.size(), 20u);
    for (int step = 1; step <= 20; ++step) {
        const auto& s = shown[static_cast<std::size_t>(step - 1)];
        EXPECT_EQ(s.column, step);
        EXPECT_TRUE(s.exactStep) << "step " << step;
        const double until = step < 20 ? shown[static_cast<std::size_t>(step)].time : device.now();
        const double pause = secondsBetween(s.time, until);
        const double expected = step == 10 ? 3.0 : 0.15;
        EXPECT_GT(pause, expected) << "after step " << step;
        EXPECT_LT(pause, expected + 0.01) << "after step " << step;
    }
    EXPECT_GE(secondsBetween(start, device.now()), 5.85);
}

TEST(Title, SlidesTwentyStepsHoldingAfterTheTenth) {
    TitleRun title(1000.0);
    playTitle(title.screen);
    expectSlideTimings(title.device, 1000.0);

    // The last step stays, unscrolled: line 1 ends in column 40, rows 1-4, 17 and 19-25 blank.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(title.screen.text(row, 1, 40), expectedTitleRow(row, 20)) << row;
    EXPECT_EQ(title.screen.width(), 40);
    EXPECT_EQ(title.screen.border(), 1);
    for (int column = 20; column <= 40; ++column) {
        EXPECT_EQ(title.screen.cell(kTitleTop, column).foreground, 7);
        EXPECT_EQ(title.screen.cell(kTitleTop, column).background, 1);
    }
    for (int column = 20; column <= 36; ++column) {
        EXPECT_EQ(title.screen.cell(kCaptionRow, column).foreground, 0);
        EXPECT_EQ(title.screen.cell(kCaptionRow, column).background, 1);
    }
}

TEST(Title, StillStandsAtTheHoldColumnForTheHoldAlone) {
    TitleRun title(1000.0);
    title.device.pushKeyAt(1001.0, 'a');
    playTitle(title.screen, TitleMotion::Still);
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(title.screen.text(row, 1, 40), expectedTitleRow(row, kTitleHoldColumn)) << row;
    EXPECT_EQ(title.device.presents(), 1);  // one picture, never a step
    EXPECT_GT(title.device.now(), 1000.0 + kTitleHoldPause);
    EXPECT_LT(title.device.now(), 1000.0 + kTitleHoldPause + 0.01);
    EXPECT_EQ(title.device.keysWaiting(), 0u);
}

TEST(Title, KeysTypedMeanwhileChangeNothingAndAreThrownAway) {
    TitleRun title(1000.0);
    title.device.pushKey(kKeyEnter);
    title.device.pushKeyAt(1000.5, kKeyEsc);
    title.device.pushKeyAt(1002.0, 'a');
    title.device.pushKeyAt(1005.0, kKeyDown);
    title.device.pushKeyAt(1100.0, 'L');  // typed after the title: kept for the menu
    playTitle(title.screen);
    expectSlideTimings(title.device, 1000.0);
    EXPECT_EQ(title.device.keysWaiting(), 1u);
}

TEST(Title, EndsWhenItSpansMidnight) {
    TitleRun title(86399.0);
    playTitle(title.screen);
    expectSlideTimings(title.device, 86399.0);
    EXPECT_LT(title.device.now(), 10.0);
}

TEST(PauseSeconds, BlocksUntilStrictlyMoreHasPassedAcrossMidnightToo) {
    const struct {
        double start;
        float seconds;
    } cases[] = {{100.0, 3.0f}, {86398.0, 3.0f}, {500.0, 0.15f}, {86399.9, 0.15f}};
    for (const auto& c : cases) {
        TitleRun run(c.start);
        run.device.pushKeyAt(c.start + 0.05, 'a');  // typed meanwhile: waits for later
        pauseSeconds(run.screen, c.seconds);
        const double waited = secondsBetween(c.start, run.device.now());
        EXPECT_GT(waited, c.seconds) << c.start;
        EXPECT_LT(waited, c.seconds + 1e-5) << c.start;
        // One blocking wait for the rest of the pause, not a loop over the clock.
        EXPECT_EQ(run.device.pauses, 1) << c.start;
        EXPECT_EQ(run.device.keysWaiting(), 1u) << c.start;
    }
}

// The clock of the day lags behind the device's steady clock (or the pause falls exactly
// on its end): the pause goes on in further blocking rounds until it has strictly passed.
TEST(PauseSeconds, GoesOnWhileTheClockOfTheDayLags) {
    struct LaggingClock : TitleDevice {
        double lag = 0;  // how far the clock of the day has fallen behind
        double clockSeconds() const override { return now() - lag; }
        void pauseUntil(Instant deadline) override {
            TitleDevice::pauseUntil(deadline);
            if (pauses <= 2) lag += 0.3;
        }
    } device;
    device.setClock(1000.0);
    TextScreen screen(device);
    pauseSeconds(screen, 1.0f);
    EXPECT_GE(device.pauses, 3);  // a fourth of a microsecond may follow a rounding
    EXPECT_LE(device.pauses, 4);
    EXPECT_GT(device.clockSeconds() - 1000.0, 1.0);
    EXPECT_LT(device.clockSeconds() - 1000.0, 1.0 + 1e-5);
}

TEST(RunKova, TitleThenMenuThenHelpAndBack) {
    TitleRun program(1000.0);
    program.device.pushKeyAt(1001.0, kKeyEsc);  // during the title: must not leave the menu
    double at = 1010.0;
    for (const PcKey& key : {kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEsc, kKeyEsc})
        program.device.pushKeyAt(at += 0.5, key);

    AppendingRecordFile records;
    ProgramState state{program.screen, program.device, records};
    EXPECT_EQ(runKova(state), 0);

    // Reduce the pictures shown to the screens they belong to.
    std::vector<std::string> screens;
    double menuShownAt = -1;
    for (const auto& s : program.device.shown) {
        std::string kind = "other";
        if (s.column > 0)
            kind = "title";
        else if (s.row8.find_first_not_of(' ') == std::string::npos)
            kind = "blank";
        else if (s.width == 40 && s.row8.find("KOVA") != std::string::npos)
            kind = "menu";
        else if (s.width == 80)
            kind = "help " + s.counter;
        if (kind == "menu" && menuShownAt < 0) menuShownAt = s.time;
        if (screens.empty() || screens.back() != kind) screens.push_back(kind);
    }
    // Nothing is shown before the title chooses the text screen.
    const std::vector<std::string> expected = {"title", "menu", "help  1 / 5 ", "menu", "blank"};
    EXPECT_EQ(screens, expected);
    EXPECT_GE(menuShownAt - 1000.0, 5.85);
    EXPECT_EQ(state.gameMode, GameMode::None);
}

}  // namespace

}  // namespace kova
