#include "terminal/paste_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc_keys.h"

namespace kova {

namespace {

std::vector<InputEvent> drain(InputQueue& queue) {
    std::vector<InputEvent> events;
    while (!queue.empty()) events.push_back(queue.pop());
    return events;
}

struct PasteReaderTest : ::testing::Test {
    InputQueue queue;
    PasteReader paste;
    Instant start = Instant{} + std::chrono::hours(1);

    void SetUp() override {
        queue.acceptText(true);
        paste.start(queue, start);
    }

    void keys(const std::vector<PcKey>& typed) {
        for (const PcKey& key : typed) paste.takeKey(key, queue);
    }
};

// With its end mark the paste is text: its line breaks and other control keys were copied
// along, and are dropped, the characters after them kept in order.
TEST_F(PasteReaderTest, TheEndMarkMakesItText) {
    keys({'g', 'i', kKeyEnter, 'a', kKeyBackspace, 'b'});
    paste.takeBytes("c\r\nd\xC3\xB1", queue);
    paste.end(queue);
    EXPECT_FALSE(paste.open());
    EXPECT_EQ(drain(queue), std::vector<InputEvent>{textEvent("giabcd\xA4")});
}

// A start mark whose end mark never comes was no paste: what came after it was typed, and
// each key reaches the queue in order once the paste is given up (quiet for a while, or at
// its bound however the keys keep coming), Enter, Backspace and Esc among them.
TEST_F(PasteReaderTest, WithoutItsEndMarkEveryKeyWasTyped) {
    keys({'z', kKeyEsc, 'a', kKeyBackspace});
    paste.takeBytes("b\r", queue);
    paste.endIfOverdue(queue, start + PasteReader::kQuiet / 2);
    EXPECT_TRUE(paste.open());
    EXPECT_EQ(drain(queue), std::vector<InputEvent>{textEvent("z")});  // text up to the first control key
    paste.endIfOverdue(queue, paste.givenUpAt());
    EXPECT_FALSE(paste.open());
    EXPECT_EQ(drain(queue), (std::vector<InputEvent>{keyEvent(kKeyEsc), keyEvent('a'), keyEvent(kKeyBackspace),
                                                     keyEvent('b'), keyEvent(kKeyEnter)}));

    // Keys every 150 ms keep it open until its bound, not longer; none is lost meanwhile.
    paste.start(queue, start);
    Instant at = start;
    int sent = 0;
    for (; at < start + PasteReader::kLongest; at += std::chrono::milliseconds(150), ++sent) {
        paste.endIfOverdue(queue, at);
        if (!paste.open()) break;
        paste.keepOpen(at);
        paste.takeKey(kKeyEsc, queue);
    }
    paste.endIfOverdue(queue, start + PasteReader::kLongest);
    EXPECT_FALSE(paste.open());
    EXPECT_EQ(drain(queue), std::vector<InputEvent>(static_cast<std::size_t>(sent), keyEvent(kKeyEsc)));
}

// Given up when bracketed paste is turned off: what was held back goes as typed keys too.
TEST_F(PasteReaderTest, GivenUpWhenPastesStop) {
    keys({kKeyEnter, 'x'});
    paste.giveUp(queue);
    EXPECT_EQ(drain(queue), (std::vector<InputEvent>{keyEvent(kKeyEnter), keyEvent('x')}));
}

}  // namespace

}  // namespace kova
