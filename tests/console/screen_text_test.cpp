/*
 * Checks the path of a program text to the screen: it is translated into the current language,
 * then turned from UTF-8 into code page 437 bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/screen_text.h"
#include "language/language.h"

namespace kova {
namespace {

TEST(ScreenText, Utf8BecomesCodePage437) {
    EXPECT_EQ(cp437FromUtf8("versi\u00f3n  1.0"), "versi\xA2n  1.0");
    EXPECT_EQ(cp437FromUtf8("\u00e1\u00e9\u00ed\u00f3\u00fa\u00f1\u00d1\u00bf\u00a1\u00ab\u00bb"), "\xA0\x82\xA1\xA2\xA3\xA4\xA5\xA8\xAD\xAE\xAF");
    EXPECT_EQ(cp437FromUtf8("\u2502\u2500\u2554"), "\xB3\xC4\xC9");
    // What the code page lacks, and bytes that are no UTF-8, show as "?".
    EXPECT_EQ(cp437FromUtf8("\u20ac \xC3 \xFF"), "? ? ?");
    EXPECT_EQ(cp437FromUtf8("plain"), "plain");
}

TEST(ScreenText, TranslatesThenConverts) {
    // The language outlives this test, so it is set before the first lookup and put back to
    // Spanish at the end.
    setLanguage(Language::Spanish);
    EXPECT_EQ(screenText("Pulsa RETURN para Continuar"), "Pulsa RETURN para Continuar");
    // Spanish leaves the wording alone, yet the accented letter still shrinks from two bytes to
    // one.
    EXPECT_EQ(screenText(" K O V A    versi\u00f3n  1.0"), " K O V A    versi\xA2n  1.0");
    setLanguage(Language::English);
    EXPECT_EQ(screenText(std::string("Pulsa RETURN para Continuar")), "Press RETURN to Continue");
    EXPECT_EQ(std::string(tr(std::string_view("NUMEROS"))), "NUMBERS");
    setLanguage(Language::Spanish);
}

}  // namespace
}  // namespace kova
