#include <gtest/gtest.h>

#include <sched.h>

#include <thread>

#include "platform/processors.h"

namespace kova::platform {

namespace {

// The count follows the affinity mask, as taskset or a cpuset gives it, not the machine:
// a thread held to one processor counts one. The thread's own mask is changed, so the
// test's other threads keep theirs.
TEST(Processors, CountsThoseOfTheAffinityMask) {
    std::thread([] {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
        EXPECT_EQ(usableProcessorCount(), CPU_COUNT(&mask));
        int first = 0;
        while (!CPU_ISSET(first, &mask)) ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        EXPECT_EQ(usableProcessorCount(), 1);
    }).join();
}

}  // namespace

}  // namespace kova::platform
