#include <gtest/gtest.h>

#include <string>

#include "language/utf8.h"

namespace kova {

namespace {

TEST(Utf8, EveryLengthRoundTripsAndBrokenFormsAreRefused) {
    for (const char32_t c : {U'a', U'\u00e9', U'\u2554', U'\U0001F600'}) {
        std::string text;
        appendUtf8(text, c);
        EXPECT_EQ(text.size(), utf8Length(static_cast<unsigned char>(text[0])));
        const Utf8Character first = firstUtf8Character(text + "z");
        EXPECT_EQ(first.codePoint, c);
        EXPECT_EQ(first.length, text.size());
        for (std::size_t i = 1; i < text.size(); ++i) EXPECT_TRUE(isUtf8Continuation(static_cast<unsigned char>(text[i])));
        EXPECT_EQ(decodeUtf8(text), std::u32string(1, c));
    }
    // An overlong form, a surrogate, a stray continuation, a character cut short, a byte
    // that starts none: no character, one byte taken.
    for (const char* broken : {"\xC0\xAF", "\xED\xA0\x80", "\x80", "\xE2\x95", "\xFF"}) {
        SCOPED_TRACE(broken);
        EXPECT_EQ(firstUtf8Character(broken).codePoint, std::nullopt);
        EXPECT_EQ(firstUtf8Character(broken).length, 1u);
        EXPECT_EQ(decodeUtf8(broken), std::nullopt);
    }
    EXPECT_EQ(decodeUtf8(""), std::u32string());
}

}  // namespace

}  // namespace kova
