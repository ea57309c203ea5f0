#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "puzzle/deal_code.h"
#include "puzzle/layouts.h"
#include "puzzle/parity.h"

using namespace kova;
using namespace std::chrono;

namespace {

constexpr std::string_view kOperators[] = {kMoveLeft, kMoveRight, kMoveUp, kMoveDown};

// A position reached by random play from the ordered cross of `puzzle`.
Deal randomPlay(Puzzle puzzle, std::mt19937& random, int moves) {
    Deal deal{puzzle, boardFromGrid(puzzle == Puzzle::ColourGroups ? kGroupedCross : kNumberedCross), {}};
    for (int made = 0; made < moves;) {
        const std::string_view op = kOperators[random() % 4];
        if (!isMoveAllowed(op, deal.offsets)) continue;
        applyMove(deal.position, deal.offsets, op);
        ++made;
    }
    return deal;
}

std::string withoutDash(const std::string& code) { return code.substr(0, 4) + code.substr(5); }

}  // namespace

// Positions of both puzzles at every offset pair come back from their codes, which have the
// shown form and only characters of the alphabet.
TEST(DealCode, RandomPositionsOfBothPuzzlesRoundTrip) {
    std::mt19937 random(27);
    for (Puzzle puzzle : {Puzzle::Numbers, Puzzle::ColourGroups}) {
        for (int trial = 0; trial < 500; ++trial) {
            const Deal deal = randomPlay(puzzle, random, 1 + static_cast<int>(random() % 200));
            const std::optional<std::string> code = dealCode(deal);
            ASSERT_TRUE(code.has_value()) << trial;
            ASSERT_EQ(code->size(), 9u);
            EXPECT_EQ((*code)[4], '-');
            for (char c : withoutDash(*code)) ASSERT_NE(kDealAlphabet.find(c), std::string_view::npos) << *code;
            const DealCodeReading reading = readDealCode(*code);
            ASSERT_TRUE(reading.deal.has_value()) << *code << ": " << reading.error;
            EXPECT_EQ(*reading.deal, deal) << *code;
        }
    }
}

// Every number of the numbering is a reachable position whose code reads back as it.
TEST(DealCode, NumbersAtTheEdgesOfEachRangeAreReachablePositions) {
    for (std::uint64_t number : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{239500799}, std::uint64_t{239500800},
                                 kNumberedDeals - 1, kNumberedDeals, kNumberedDeals + 369600, kNumberedDeals + kColourDeals - 1}) {
        const Deal deal = dealOfNumber(number);
        if (deal.puzzle == Puzzle::Numbers) {
            EXPECT_TRUE(hasReachableParity(deal.position, deal.offsets)) << number;
        }
        EXPECT_EQ(dealNumber(deal), number);
    }
    EXPECT_EQ(dealNumber(Deal{Puzzle::Numbers, boardFromGrid(kNumberedCross), BarOffsets{0, 0}}), std::nullopt);
}

// Typing freedom: case, dashes and blanks do not matter.
TEST(DealCode, ReadsWhateverCaseAndSpacing) {
    const std::string code = *dealCode(Deal{Puzzle::Numbers, boardFromGrid(kNumberedCross), BarOffsets{1, 1}});
    std::string lower = code;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string plain = withoutDash(code);
    for (const std::string& typed : {lower, plain, " " + plain.substr(0, 2) + " - " + plain.substr(2) + " ", "-" + code + "-"}) {
        const DealCodeReading reading = readDealCode(typed);
        ASSERT_TRUE(reading.deal.has_value()) << typed << ": " << reading.error;
        EXPECT_EQ(reading.deal->position, boardFromGrid(kNumberedCross));
    }
}

// A long mistyped code is quoted cut short; "hoy" is the day's word in any case.
TEST(DealCode, LongTextsAreQuotedShortAndTheDaysWord) {
    const DealCodeReading reading = readDealCode(std::string(100, '2'));
    EXPECT_FALSE(reading.deal.has_value());
    EXPECT_NE(reading.error.find("\u00ab" + std::string(40, '2') + "...\u00bb tiene 100 caracteres"), std::string::npos) << reading.error;
    for (const char* word : {"hoy", "HOY", "Hoy"}) EXPECT_TRUE(isDayDealWord(word)) << word;
    for (const char* word : {"ho", "hoyy", "h0y", ""}) EXPECT_FALSE(isDayDealWord(word)) << word;
}

// Every code with one character changed, to any character at all, and every code with two
// neighbours exchanged, is refused with a reason.
TEST(DealCode, EveryOneCharacterTypoAndEverySwapIsRefused) {
    std::mt19937 random(6);
    for (Puzzle puzzle : {Puzzle::Numbers, Puzzle::ColourGroups}) {
        for (int sample = 0; sample < 20; ++sample) {
            const Deal deal = randomPlay(puzzle, random, 100 + sample);
            const std::string code = withoutDash(*dealCode(deal));
            for (std::size_t at = 0; at < code.size(); ++at) {
                for (int c = 1; c < 256; ++c) {
                    std::string typo = code;
                    typo[at] = static_cast<char>(c);
                    if (std::toupper(c) == code[at] || c == '-' || c == ' ' || c == '\t') continue;
                    const DealCodeReading reading = readDealCode(typo);
                    ASSERT_FALSE(reading.deal.has_value()) << code << " -> " << typo;
                    EXPECT_FALSE(reading.error.empty());
                }
                if (at + 1 < code.size() && code[at] != code[at + 1]) {
                    std::string swapped = code;
                    std::swap(swapped[at], swapped[at + 1]);
                    ASSERT_FALSE(readDealCode(swapped).deal.has_value()) << code << " -> " << swapped;
                }
            }
            // A character missing or one too many.
            EXPECT_FALSE(readDealCode(code.substr(1)).deal.has_value());
            EXPECT_FALSE(readDealCode(code + "2").deal.has_value());
        }
    }
}

// Boards that are no position of their puzzle have no code.
TEST(DealCode, NoCodeForWhatIsNoPosition) {
    Board swapped = boardFromGrid(kNumberedCross);
    std::swap(swapped[3][3], swapped[3][4]);  // the parity no play reaches
    Board offArm = boardFromGrid(kNumberedCross);
    std::swap(offArm[3][2], offArm[3][1]);  // a piece in a free cell
    Board twice = boardFromGrid(kNumberedCross);
    twice[2][3] = 2;
    const struct {
        Puzzle puzzle;
        Board board;
        BarOffsets offsets;
    } cases[] = {
        {Puzzle::Numbers, swapped, {1, 1}},
        {Puzzle::Numbers, offArm, {1, 1}},
        {Puzzle::Numbers, twice, {1, 1}},
        {Puzzle::Numbers, boardFromGrid(kNumberedCross), {3, 1}},
        {Puzzle::ColourGroups, boardFromGrid(kNumberedCross), {1, 1}},
        {Puzzle::ColourGroups, offArm, {1, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(dealCode(Deal{c.puzzle, c.board, c.offsets}), std::nullopt);
    EXPECT_TRUE(dealCode(Deal{Puzzle::ColourGroups, boardFromGrid(kGroupedCross), {1, 1}}).has_value());
}

// The numbering and the day's deals are fixed for good: codes given out must keep their
// positions in every version, and everyone gets the same deal on one date.
TEST(DealCode, FixedNumberingAndDealsOfTheDay) {
    EXPECT_EQ(*dealCode(Deal{Puzzle::Numbers, boardFromGrid(kNumberedCross), {1, 1}}), "3KPG-5X5X");
    EXPECT_EQ(*dealCode(Deal{Puzzle::ColourGroups, boardFromGrid(kGroupedCross), {1, 1}}), "5M6P-KN7J");
    const sys_days date = sys_days(year{2026} / December / 26);
    const Deal numbers = dealOfTheDay(Puzzle::Numbers, date);
    const Deal colours = dealOfTheDay(Puzzle::ColourGroups, date);
    EXPECT_EQ(*dealCode(numbers), "3PP4-8GHK");
    EXPECT_EQ(*dealCode(colours), "5M6W-PM68");
    // Both arms centred, never the ordered cross, and another deal the next day.
    for (int day = 0; day < 400; ++day) {
        for (Puzzle puzzle : {Puzzle::Numbers, Puzzle::ColourGroups}) {
            const Deal deal = dealOfTheDay(puzzle, date + days{day});
            ASSERT_EQ(deal.puzzle, puzzle);
            ASSERT_EQ(deal.offsets, (BarOffsets{1, 1}));
            ASSERT_NE(deal.position, boardFromGrid(puzzle == Puzzle::ColourGroups ? kGroupedCross : kNumberedCross));
            ASSERT_NE(deal, dealOfTheDay(puzzle, date + days{day + 1}));
        }
    }
}
