#include <gtest/gtest.h>

#include <string>

#include "terminal/clipboard_control.h"

namespace kova {
namespace {

// OSC 52 with the text's UTF-8 bytes in base64, its padding for one and two bytes left over.
TEST(ClipboardControl, TheTextGoesInBase64BetweenOsc52AndSt) {
    const struct {
        std::string text;
        std::string base64;
    } cases[] = {
        {"", ""},
        {"K", "Sw=="},
        {"Ko", "S28="},
        {"Kov", "S292"},
        {"Kova 2027-01-04 NUMEROS: 27 movimientos, m\u00ednimo 25 (+2), 1:23, racha 5",
         "S292YSAyMDI3LTAxLTA0IE5VTUVST1M6IDI3IG1vdmltaWVudG9zLCBtw61uaW1vIDI1ICgrMiksIDE6MjMsIHJhY2hhIDU="},
    };
    for (const auto& c : cases) EXPECT_EQ(clipboardControl(c.text), "\033]52;c;" + c.base64 + "\033\\") << c.text;
}

}  // namespace
}  // namespace kova
