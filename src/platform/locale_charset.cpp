/*
 * Decides by the locale's exact codeset name whether UTF-8 text goes out unchanged or is first
 * turned into ASCII.
 */
#include "platform/locale_charset.h"

#include <langinfo.h>

#include <cstring>

#include "language/charset.h"

namespace kova::platform {

bool localeUsesUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && std::strcmp(codeset, "UTF-8") == 0;
}

std::string textForLocale(std::string_view text) { return localeUsesUtf8() ? std::string(text) : asciiFromUtf8(text); }

}  // namespace kova::platform
