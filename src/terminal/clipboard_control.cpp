/*
 * Encodes a text in base64, three bytes to four characters, and wraps it in a terminal escape
 * sequence.
 */
#include "terminal/clipboard_control.h"

#include <algorithm>

namespace kova {

namespace {

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(std::string_view bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        unsigned group = 0;
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        // Missing bytes count as zeros; the cast keeps bytes above 127 from sign-extending over
        // their neighbours.
        for (std::size_t i = 0; i < 3; ++i)
            group = group << 8 | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        // count bytes give count + 1 characters, then padding: "A" (65) makes group 0x410000,
        // hence "QQ==".
        for (std::size_t i = 0; i < 4; ++i) text += i <= count ? kBase64[group >> (18 - 6 * i) & 63] : '=';
    }
    return text;
}

}  // namespace

std::string clipboardControl(std::string_view text) {
    std::string control = "\033]52;c;";
    control.append(base64(text)).append("\033\\");
    return control;
}

}  // namespace kova
