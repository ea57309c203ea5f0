#include <gtest/gtest.h>

#include "console/bell_queue.h"

namespace kova {

namespace {

using std::chrono::milliseconds;

TEST(BellQueue, RingsAtOnceThenSpacedAndDropsPastThreeWaiting) {
    BellQueue bells;
    const Instant t0 = Instant{} + std::chrono::hours(1);
    EXPECT_EQ(bells.nextDue(), kNoDeadline);
    EXPECT_TRUE(bells.request(t0));  // nothing rang lately: at once
    int queued = 0;
    for (int i = 0; i < 10; ++i) queued += bells.request(t0 + milliseconds(i)) ? 1 : 0;
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(bells.waiting(), BellQueue::kMostBellsWaiting);
    EXPECT_EQ(bells.nextDue(), t0 + milliseconds(250));

    EXPECT_FALSE(bells.ringDue(t0 + milliseconds(249)));
    EXPECT_TRUE(bells.ringDue(t0 + milliseconds(250)));
    EXPECT_FALSE(bells.ringDue(t0 + milliseconds(260)));
    EXPECT_EQ(bells.nextDue(), t0 + milliseconds(500));
    // A late wake-up rings one bell, and the next is spaced from that moment.
    EXPECT_TRUE(bells.ringDue(t0 + milliseconds(900)));
    EXPECT_FALSE(bells.ringDue(t0 + milliseconds(1000)));
    EXPECT_EQ(bells.nextDue(), t0 + milliseconds(1150));
    EXPECT_EQ(bells.waiting(), 1);

    bells.dropWaiting();
    EXPECT_EQ(bells.nextDue(), kNoDeadline);
    EXPECT_FALSE(bells.ringDue(t0 + milliseconds(5000)));
    // The spacing still counts from the last bell that rang.
    EXPECT_FALSE(bells.request(t0 + milliseconds(1100)));
    EXPECT_TRUE(bells.ringDue(t0 + milliseconds(1150)));
}

}  // namespace

}  // namespace kova
