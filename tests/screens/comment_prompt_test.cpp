#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_device.h"
#include "console/text_screen.h"
#include "screens/comment_prompt.h"
#include "support/program_modes.h"
#include "support/text_screens.h"

namespace kova {

namespace {

struct PromptTest : ::testing::Test {
    TestDevice device;
    TextScreen screen{device};
    AppendingRecordFile records;
    ProgramState program{screen, device, records};

    void SetUp() override {
        clearTextScreen(screen, 80);
    }

    // Keys that arrive one at a time, as typed.
    void type(const std::vector<PcKey>& typed) {
        double at = device.now();
        for (const PcKey& key : typed) device.pushKeyAt(at += 0.01, key);
    }

    // Runs the prompt on the typed keys and stops it where it waits for the next one.
    void runUntilWaiting() {
        device.stopWhenKeysRunOut(10);
        EXPECT_THROW(readOperatorComment(program), TestDevice::KeysExhausted);
    }

    void expectMarkAt(int column) {
        EXPECT_EQ(screen.text(23, column, 1), "_");
        EXPECT_EQ(screen.cell(23, column).foreground, 7);
        EXPECT_TRUE(screen.cell(23, column).blink);
        EXPECT_EQ(screen.cell(23, column).background, 1);
    }

    // Columns 4 to 38 of row 23 blank in light grey on blue, nothing else touched.
    void expectPromptErased() {
        EXPECT_EQ(screen.text(23, 1, 80), std::string(80, ' '));
        for (int col = 1; col <= 80; ++col) {
            EXPECT_EQ(screen.cell(23, col), (Cell{' ', 7, 1, false})) << col;
        }
    }
};

TEST_F(PromptTest, OpensWithLabelAndBlinkingMark) {
    runUntilWaiting();
    EXPECT_EQ(screen.text(23, 1, 40), "   Operador: _" + std::string(26, ' '));
    for (int col = 4; col <= 13; ++col) {
        EXPECT_EQ(screen.cell(23, col).foreground, 7) << col;
        EXPECT_FALSE(screen.cell(23, col).blink) << col;
        EXPECT_EQ(screen.cell(23, col).background, 1) << col;
    }
    expectMarkAt(14);
    // Nothing else on the screen changed.
    for (int row = 1; row <= 25; ++row)
        if (row != 23) {
            EXPECT_EQ(screen.text(row, 1, 80), std::string(80, ' ')) << row;
        }
}

TEST_F(PromptTest, TakesTwentyFiveCharactersAndBackspace) {
    // Each stage types the whole sequence into a fresh prompt and stops where it waits.
    const std::string full = "abcdefghijklmnopqrstuvwxy";
    std::vector<PcKey> typed;
    for (char c : full) typed.push_back(c);
    type(typed);
    runUntilWaiting();
    EXPECT_EQ(screen.text(23, 4, 36), "Operador: " + full + " ");
    EXPECT_EQ(screen.cell(23, 38).blink, false);
    EXPECT_EQ(device.beeps(), 0);

    // The 26th character is refused and changes nothing on the row.
    std::vector<Cell> full25;
    for (int col = 1; col <= 80; ++col) full25.push_back(screen.cell(23, col));
    typed.push_back('z');
    type(typed);
    runUntilWaiting();
    EXPECT_EQ(device.beeps(), 1);
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(screen.cell(23, col), full25[col - 1]) << col;

    typed.push_back(kKeyBackspace);
    type(typed);
    runUntilWaiting();
    EXPECT_EQ(screen.text(23, 14, 26), full.substr(0, 24) + "_ ");
    expectMarkAt(38);

    typed.push_back(kKeyEnter);
    type(typed);
    const OperatorComment comment = readOperatorComment(program);
    EXPECT_EQ(comment.text, full.substr(0, 24));
    EXPECT_EQ(comment.lastPromptKey, kKeyEnter);
    expectPromptErased();
}

TEST_F(PromptTest, CommentCharactersAndRefusedKeys) {
    const struct {
        PcKey key;
        bool taken;
    } cases[] = {
        {' ', true},
        {'\xA4', true},  // the terminal turns a typed UTF-8 'ñ' into code page 437's 164
        {'\x80', true},
        {'\xFF', true},
        {'~', true},
        {'\t', false},
        {'\x01', false},
        {kKeyLeft, false},
        {kKeyUp, false},
        {PcKey::extended(59), false},  // F1
        {kKeyBackspace, false},  // on an empty comment
    };
    for (const auto& c : cases) {
        device.resetBeeps();
        type({c.key, kKeyEnter});
        const OperatorComment comment = readOperatorComment(program);
        EXPECT_EQ(comment.text, c.taken ? c.key.text() : "") << int(c.key.code());
        EXPECT_EQ(device.beeps(), c.taken ? 0 : 1) << int(c.key.code());
    }
}

TEST_F(PromptTest, EscCancelsAndErasesThePrompt) {
    type({'a', 'b', kKeyEsc});
    const OperatorComment comment = readOperatorComment(program);
    EXPECT_EQ(comment.lastPromptKey, kKeyEsc);
    expectPromptErased();
    EXPECT_EQ(device.beeps(), 0);
}

// Keys that all wait at once (a fast typist, a paste the terminal does not mark as one) are
// each taken, in order, Backspace, Enter and Esc among them; what comes after the key that
// ends the prompt is left for whoever reads next.
TEST_F(PromptTest, EveryKeyOfABurstIsTaken) {
    const struct {
        std::vector<PcKey> burst;
        std::string comment;
        PcKey last;
        std::size_t left;
    } cases[] = {
        {{'a', 'b', 'c', kKeyEnter}, "abc", kKeyEnter, 0},
        {{'a', 'b', kKeyBackspace, 'c', kKeyEnter, 'x', kKeyRight}, "ac", kKeyEnter, 2},
        {{'a', kKeyBackspace, kKeyBackspace, 'b', kKeyEnter}, "b", kKeyEnter, 0},  // the second beeps
        {{'a', 'b', kKeyEsc, kKeyEsc}, "ab", kKeyEsc, 1},
    };
    for (const auto& c : cases) {
        device.resetBeeps();
        device.pushKeys(c.burst);
        const OperatorComment comment = readOperatorComment(program);
        EXPECT_EQ(comment.text, c.comment);
        EXPECT_EQ(comment.lastPromptKey, c.last);
        EXPECT_EQ(device.keysWaiting(), c.left);
        EXPECT_EQ(device.beeps(), c.comment == "b" ? 1 : 0);
        expectPromptErased();
        device.stopWhenKeysRunOut(10);
        while (device.keysWaiting() > 0) screen.pollInput();
    }
}

}  // namespace

}  // namespace kova
