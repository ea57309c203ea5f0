#include <gtest/gtest.h>
TEST(KovaWindowPlacement, Placeholder) {}
