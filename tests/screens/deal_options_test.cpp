#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "console/text_screen.h"
#include "screens/ordering_game.h"
#include "saved/record_file.h"
#include "puzzle/deal_code.h"
#include "puzzle/distance_deal.h"
#include "puzzle/layouts.h"
#include "support/deals.h"
#include "support/program_modes.h"
#include "support/test_device.h"

namespace kova {

namespace {

// A position a few moves from the ordered cross, with the arms off centre.
Deal sampleDeal(Puzzle puzzle) {
    Deal deal{puzzle, boardFromGrid(puzzle == Puzzle::ColourGroups ? kGroupedCross : kNumberedCross), {}};
    for (std::string_view op : {kMoveLeft, kMoveUp, kMoveRight, kMoveRight, kMoveUp}) applyMove(deal.position, deal.offsets, op);
    return deal;
}

// Deals at a distance whose tables come at a given time, or never; asked at `stopAt` or
// later, it ends the test's run.
struct ScriptedDeals final : DistanceDealSource {
    const TestDevice& device;
    explicit ScriptedDeals(const TestDevice& clock) : device(clock) {}
    bool fail = false;
    double readyAt = 0;
    double stopAt = 1e9;
    int distanceAsked = 0;
    DistanceDeal dealAt(Puzzle puzzle, int distance, RandomSource&) override {
        distanceAsked = distance;
        if (device.now() >= stopAt) throw TestDevice::KeysExhausted();
        if (fail) return {Hint::Status::Failed, {}, "sin tablas de pistas"};
        if (device.now() < readyAt) return {Hint::Status::Calculating, {}, "NUMEROS, nivel 12"};
        return {Hint::Status::Ready, sampleDeal(puzzle), {}};
    }
};

struct DealOptionsTest : ::testing::Test {
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};
    ScriptedDeals deals{device};

    void SetUp() override {
        program.options.showTitle = false;
        program.distanceDeals = &deals;
        device.setRandomSequence(shuffleScript(swapsTo(scrambledCross())));
    }
    std::string panelRow(int row) const { return screen.text(row, 60, 21); }
    void playAtDistance(Puzzle puzzle, int distance) {
        playOrderingGame(program, puzzle, Dealing{std::nullopt, &deals, distance});
    }
    std::string label(int row, int col) const { return screen.text(2 + 3 * row, 4 + 6 * col, 2); }
};

}  // namespace

// --partida CODE: straight into that deal, arms and all; Esc leads to the menu, and the
// menu's NUMEROS shuffles as ever.
TEST_F(DealOptionsTest, ACodesDealIsPlayedAtOnceThenTheMenuAsEver) {
    const Deal deal = sampleDeal(Puzzle::ColourGroups);
    program.options.firstDeal = deal;
    device.pushKeys({kKeyEsc});
    device.stopWhenKeysRunOut(10);
    EXPECT_THROW(runKova(program), TestDevice::KeysExhausted);
    EXPECT_EQ(screen.width(), 40);  // the menu
    EXPECT_EQ(program.game.puzzle(), Puzzle::ColourGroups);
    EXPECT_EQ(program.game.history().entry(0).xOffset, deal.offsets.xOffset);
    EXPECT_EQ(program.game.position(), deal.position);
    EXPECT_EQ(program.game.goal(), boardFromGrid(kGroupedCross));
    EXPECT_EQ(program.game.deal(), deal);  // the deal stays, whatever the history becomes

    program.options.firstDeal.reset();
    device.pushKeys({kKeyEnter});
    EXPECT_THROW(runKova(program), TestDevice::KeysExhausted);
    EXPECT_EQ(program.game.puzzle(), Puzzle::Numbers);
    EXPECT_EQ(program.game.position(), scrambledCross());
}

// --partida hoy: every NUMEROS and COLORES game of the menu deals the day's position of
// its puzzle.
TEST_F(DealOptionsTest, TheDaysDealForEachPuzzle) {
    program.options.dealOfTheDay = true;
    for (Puzzle puzzle : {Puzzle::Numbers, Puzzle::ColourGroups, Puzzle::Numbers}) {
        if (puzzle == Puzzle::ColourGroups) device.pushKeys({kKeyDown});
        device.pushKeys({kKeyEnter, kKeyEsc});
        EXPECT_THROW(runKova(program), TestDevice::KeysExhausted);
        EXPECT_EQ(program.game.deal(), dealOfTheDay(puzzle, todayUtc()));
    }
}

// --distancia N: while the tables are got ready the ordered cross stands, the panel says
// how far they are and the arrows do nothing; then the deal, and the note goes.
TEST_F(DealOptionsTest, ADistanceDealWaitsForTheTablesAndSaysSo) {
    deals.readyAt = 1e9;
    deals.stopAt = device.now() + 0.5;
    device.pushKeyAt(device.now() + 0.05, kKeyLeft);
    EXPECT_THROW(playAtDistance(Puzzle::Numbers, 7), TestDevice::KeysExhausted);
    EXPECT_EQ(panelRow(10), "calculando...        ");
    EXPECT_EQ(panelRow(11), "NUMEROS, nivel 12    ");
    EXPECT_EQ(program.game.position(), boardFromGrid(kNumberedCross));
    EXPECT_EQ(program.game.history().last(), 0);
    EXPECT_EQ(label(3, 2), " 3");

    // Ready while no key comes.
    deals.readyAt = device.now() + 0.5;
    deals.stopAt = 1e9;
    device.pushKeyAt(device.now() + 1.0, PcKey::ordinary('x'));
    EXPECT_THROW(playAtDistance(Puzzle::Numbers, 7), TestDevice::KeysExhausted);
    const Deal deal = sampleDeal(Puzzle::Numbers);
    EXPECT_EQ(deals.distanceAsked, 7);
    EXPECT_EQ(program.game.position(), deal.position);
    EXPECT_EQ(program.game.offsets(), deal.offsets);
    EXPECT_EQ(program.game.history().last(), 0);
    EXPECT_EQ(panelRow(10), std::string(21, ' '));
    EXPECT_EQ(panelRow(11), std::string(21, ' '));
    EXPECT_EQ(label(3, 5), " " + std::to_string(deal.position[3][5]));
    EXPECT_EQ(device.beeps(), 0);

    // The menu's games deal so with the option.
    program.options.distance = 12;
    device.pushKeys({kKeyEnter, kKeyEsc});
    EXPECT_THROW(runKova(program), TestDevice::KeysExhausted);
    EXPECT_EQ(deals.distanceAsked, 12);
    EXPECT_EQ(program.game.deal(), deal);
}

// Tables that cannot be had: the panel says why, and Esc leaves as ever.
TEST_F(DealOptionsTest, ADistanceDealWithoutTablesSaysWhyAndEscLeaves) {
    deals.fail = true;
    device.pushKeys({kKeyDown, kKeyEsc, PcKey::ordinary('x')});
    playAtDistance(Puzzle::ColourGroups, 40);
    EXPECT_EQ(device.keysWaiting(), 1u);
    EXPECT_EQ(panelRow(10), "sin tablas de pistas ");
    EXPECT_EQ(program.game.position(), boardFromGrid(kGroupedCross));
    EXPECT_EQ(device.beeps(), 0);
}

}  // namespace kova
