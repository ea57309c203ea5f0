/*
 * Pins the checksum to zlib's CRC-32, then checks that a check line added after a text is read
 * back as sound, wrong or missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "saved/state_check.h"

namespace kova {
namespace {

TEST(StateCheck, TheCheckIsZlibsCrc32) {
    // The check values of the CRC-32 that zlib's crc32() computes.
    EXPECT_EQ(crc32(""), 0x00000000u);
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(StateCheck, TheCheckLineEndsTheTextAndChecksAllBeforeIt) {
    const std::string text = withCheckLine("a\nb\n", "CHECK ");
    EXPECT_EQ(text, "a\nb\nCHECK 18572A97\n");  // zlib's crc32() of its first four bytes
    std::string_view body;
    EXPECT_EQ(readCheckLine(text, "CHECK ", body), CheckLine::Sound);
    EXPECT_EQ(body, "a\nb\n");
    // One changed digit in the check, or one changed byte in the body, gives Wrong, because the
    // line itself is still well formed.
    EXPECT_EQ(readCheckLine("a\nb\nCHECK 18572A98\n", "CHECK ", body), CheckLine::Wrong);
    EXPECT_EQ(readCheckLine("a\nc\nCHECK 18572A97\n", "CHECK ", body), CheckLine::Wrong);
    // Missing covers an empty text, no check line, one without its final newline, and one with
    // another prefix.
    for (const char* unchecked : {"", "a\nb\n", "a\nb\nCHECK 18572A97", "a\nb\nCHECX 18572A97\n"})
        EXPECT_EQ(readCheckLine(unchecked, "CHECK ", body), CheckLine::Missing) << unchecked;
    EXPECT_EQ(readCheckLine(withCheckLine("", "CHECK "), "CHECK ", body), CheckLine::Sound);
    EXPECT_EQ(body, "");
}

}  // namespace
}  // namespace kova
