#include "console/input_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kova {

namespace {

InputEvent numbered(std::size_t i) { return keyEvent(PcKey::extended(static_cast<unsigned char>(i & 0xFF))); }

std::vector<InputEvent> drain(InputQueue& queue) {
    std::vector<InputEvent> events;
    while (!queue.empty()) events.push_back(queue.pop());
    return events;
}

TEST(InputQueue, KeepsTheOldestEventsUpToItsCap) {
    InputQueue queue;
    for (std::size_t i = 0; i < InputQueue::kMostWaiting + 5; ++i) queue.push(numbered(i));
    queue.startPaste();
    queue.addPasted("lost");  // no room for it either
    EXPECT_EQ(queue.size(), InputQueue::kMostWaiting);
    EXPECT_EQ(queue.pop(), numbered(0));
    queue.push(keyEvent(kKeyEnter));  // room again
    const std::vector<InputEvent> rest = drain(queue);
    EXPECT_EQ(rest.front(), numbered(1));
    EXPECT_EQ(rest.back(), keyEvent(kKeyEnter));
    EXPECT_TRUE(queue.pop().empty());
}

// A paste gathers in one text event while it is the last waiting, up to its limit; another
// paste, or a key between, starts a text event of its own.
TEST(InputQueue, GathersEachPasteUpToItsLimit) {
    InputQueue queue;
    queue.acceptText(true);
    queue.startPaste();
    queue.addPasted("ab");
    queue.addPasted("c");
    queue.push(keyEvent('k'));
    queue.addPasted("d");
    queue.startPaste();
    queue.addPasted("ef");
    EXPECT_EQ(drain(queue), (std::vector<InputEvent>{textEvent("abc"), keyEvent('k'), textEvent("d"), textEvent("ef")}));

    queue.startPaste();
    queue.addPasted(std::string(InputQueue::kMostPastedCharacters - 1, 'x'));
    EXPECT_FALSE(queue.pasteFull());
    queue.addPasted("yz");
    EXPECT_TRUE(queue.pasteFull());
    queue.addPasted("more");
    queue.startPaste();
    queue.addPasted("next");  // a new paste has a limit of its own
    EXPECT_EQ(drain(queue), (std::vector<InputEvent>{textEvent(std::string(InputQueue::kMostPastedCharacters - 1, 'x') + "y"),
                                                     textEvent("next")}));
}

// Turning text off drops the text waiting and keeps the keys.
TEST(InputQueue, TurningTextOffDropsTextWaiting) {
    InputQueue queue;
    queue.acceptText(true);
    queue.startPaste();
    queue.addPasted("pq");
    queue.push(keyEvent('t'));
    queue.acceptText(false);
    EXPECT_FALSE(queue.textAccepted());
    EXPECT_EQ(drain(queue), std::vector<InputEvent>{keyEvent('t')});
}

}  // namespace

}  // namespace kova
