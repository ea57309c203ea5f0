#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/cp437.h"

namespace kova {

namespace {

// The one UTF-8 decoder: pastes, the browser's text and kova-solve's records all go through it,
// so a malformed form must be refused here rather than turn into a character.
TEST(DecodeUtf8, TakesWellFormedTextAndRefusesEveryMalformedForm) {
    EXPECT_EQ(decodeUtf8("a\xC3\xA1\xE2\x95\x90\xF0\x9F\x98\x80"), std::u32string(U"a\u00E1\u2550\U0001F600"));
    EXPECT_EQ(decodeUtf8(""), std::u32string());
    const char* malformed[] = {
        "\x80",              // a continuation byte alone
        "\xC3",              // cut short
        "\xC3\x41",          // a lead byte without its continuation
        "\xC0\xAF",          // overlong '/'
        "\xE0\x80\xAF",      // overlong '/' in three bytes
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\xF8\x88\x80\x80",  // five-byte lead
    };
    for (const char* text : malformed) EXPECT_EQ(decodeUtf8(text), std::nullopt) << text;
}

TEST(Cp437, UnicodeRoundTripsForEveryPrintableCode) {
    for (int code = 1; code < 255; ++code) {
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<unsigned char>(code))), code) << code;
    }
}

}  // namespace

}  // namespace kova
