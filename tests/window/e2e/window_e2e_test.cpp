#include <gtest/gtest.h>
TEST(KovaWindowE2e, Placeholder) {}
