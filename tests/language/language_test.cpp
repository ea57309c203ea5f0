/*
 * Checks how the language in use is chosen, from environment variables, a browser's preference
 * list or the command line, and what then follows it: translated texts, system error wording,
 * quotation marks and option names. The language is state shared by the tests: setLanguage changes
 * it for every later call, so a test that switches to English puts Spanish back before it ends.
 * Several tests expect Spanish at their start without setting it. Catalogue contents are compared
 * with a small fixture table, while the tr checks use the program's own texts. The Charset tests
 * at the end pass no language and only rewrite text.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "language/catalogue.h"
#include "language/charset.h"
#include "language/command_options.h"
#include "language/language.h"
#include "language/system_errors.h"
#include "language/translate.h"

namespace kova {

// The table the build makes of tests/language/fixtures/catalogue.po, as it makes the
// programs' catalogues.
std::span<const CatalogueEntry> fixtureCatalogue();

namespace {

TEST(Language, TheEnvironmentChoosesAsGettextDoes) {
    struct Case {
        // A name left out of the map is an unset variable; a name with "" is set but empty. The
        // cases need both.
        std::map<std::string, std::string> environment;
        Language expected;
    };
    // LANGUAGE is a list read from the left: in "fr:en_GB:es", fr has no texts here and is passed
    // over, and en_GB gives English before es is reached. With "fr:de" nothing matches, and the
    // result is Spanish even though LANG asks for English.
    const Case cases[] = {
        {{}, Language::Spanish},
        {{{"LANG", "en_US.UTF-8"}}, Language::English},
        {{{"LANG", "es_ES.UTF-8"}}, Language::Spanish},
        {{{"LANG", "fr_FR.UTF-8"}}, Language::Spanish},
        {{{"LANG", "EN_gb"}}, Language::English},
        // C and POSIX keep the texts as they are, LANGUAGE or not.
        {{{"LANG", "C"}, {"LANGUAGE", "en"}}, Language::Spanish},
        {{{"LC_ALL", "POSIX"}, {"LANG", "en_US.UTF-8"}, {"LANGUAGE", "en"}}, Language::Spanish},
        {{{"LANGUAGE", "en"}}, Language::Spanish},
        // LANGUAGE counts under any other locale, C.UTF-8 included, and wins over it.
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, Language::English},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "es"}}, Language::Spanish},
        {{{"LANG", "es_ES.UTF-8"}, {"LANGUAGE", "fr:en_GB:es"}}, Language::English},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:de"}}, Language::Spanish},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}}, Language::English},
        // LC_ALL before LC_MESSAGES before LANG; an empty one does not count.
        {{{"LC_ALL", "es_ES"}, {"LC_MESSAGES", "en_US"}, {"LANG", "en_US"}}, Language::Spanish},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "en_US"}, {"LANG", "es_ES"}}, Language::English},
        {{{"LC_MESSAGES", "C"}, {"LANG", "en_US"}}, Language::Spanish},
        {{{"LANG", "en@quot"}}, Language::English},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.environment) shown.append(name).append("=").append(value).append(" ");
        SCOPED_TRACE(shown);
        // Answers like getenv, with nullptr for an unset name. The pointer leads into the case's
        // own map, which outlives the call.
        const auto lookup = [&c](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(languageFromEnvironment(lookup), c.expected);
    }
}

TEST(Language, CodesAndBrowserPreferences) {
    EXPECT_EQ(languageOfCode("en"), Language::English);
    EXPECT_EQ(languageOfCode("es"), Language::Spanish);
    // Codes must match exactly: "EN" and "en_US" give nothing here, though the environment accepts
    // "EN_gb".
    EXPECT_EQ(languageOfCode("EN"), std::nullopt);
    EXPECT_EQ(languageOfCode("en_US"), std::nullopt);
    // The first entry with a known language wins, its region ignored: fr-FR is passed over and
    // en-US decides before es is seen. With no match, or an empty list, the result is Spanish.
    EXPECT_EQ(languageFromPreferences("fr-FR,en-US,es"), Language::English);
    EXPECT_EQ(languageFromPreferences("es-419, en"), Language::Spanish);
    EXPECT_EQ(languageFromPreferences("de,fr"), Language::Spanish);
    EXPECT_EQ(languageFromPreferences(""), Language::Spanish);
}

TEST(Catalogue, KeepsWhatMsgfmtKeepsOfTheProgramsTexts) {
    std::vector<std::tuple<std::string_view, std::string_view, int>> kept;
    for (const CatalogueEntry& entry : fixtureCatalogue()) kept.emplace_back(entry.msgid, entry.msgstr, entry.columns);
    // Sorted byte by byte; no header, fuzzy, untranslated, plural or obsolete entry, nor a
    // text of the page's alone; a context before byte 4; the room its comment gives.
    const std::vector<std::tuple<std::string_view, std::string_view, int>> expected = {
        {"Hola", "Hello", 0},
        {"a\u00f1o", "year", 20},
        {"comillas \"%s\" y \\ barra\ttab", "quotes \"%s\" and \\ bar\ttab", 0},
        {"dos lineas\n", "two lines\n", 0},
        {"la p\u00e1gina y el programa", "the page and the program", 0},
        {"tecla\x04" "A", "A key", 0},
        {"tras el plural", "after the plural", 0},
    };
    // Comparing whole vectors checks order and number too, so an entry that should have been
    // dropped fails the test as surely as a wrong text.
    EXPECT_EQ(kept, expected);
    // The literal is split after \x04 because a hexadecimal escape takes every hex digit that
    // follows: "\x04A" would be the single byte 0x4A, the letter J.
    EXPECT_EQ(findTranslation(fixtureCatalogue(), "tecla\x04" "A")->msgstr, "A key");
    EXPECT_EQ(findTranslation(fixtureCatalogue(), "borrador"), nullptr);
    // The context is part of the key, so "A" alone does not find the entry kept under "tecla".
    EXPECT_EQ(findTranslation(fixtureCatalogue(), "A"), nullptr);
}

TEST(Translate, SpanishIsTheTextItselfAndEnglishTheCatalogue) {
    setLanguage(Language::Spanish);
    const char* numeros = "NUMEROS";
    // Compares addresses, not characters: in Spanish tr must hand back the very pointer it was
    // given.
    EXPECT_EQ(tr(numeros), numeros);
    setLanguage(Language::English);
    EXPECT_STREQ(tr("NUMEROS"), "NUMBERS");
    // A text the catalogue lacks comes back unchanged, even in English.
    EXPECT_STREQ(tr("un texto que no est\u00e1 en el cat\u00e1logo"), "un texto que no est\u00e1 en el cat\u00e1logo");
    setLanguage(Language::Spanish);
}

TEST(Translate, FillPutsValuesInTheirPlaces) {
    EXPECT_EQ(fill("a %s b %s", {"1", "2"}), "a 1 b 2");
    EXPECT_EQ(fill("%2$s antes de %1$s", {"uno", "dos"}), "dos antes de uno");
    EXPECT_EQ(fill("100%% de %s", {"x"}), "100% de x");
    // A place without a value is filled with nothing, so the space before it stays at the end.
    EXPECT_EQ(fill("sobra %s %s", {"1"}), "sobra 1 ");
    // Only %s, its numbered form and %% are special in these cases; %d and a lone % at the end are
    // copied as they are.
    EXPECT_EQ(fill("%d queda y %", {}), "%d queda y %");
}

// The failures a player meets are worded in the language of the message; any other is
// named, never a sentence of another language.
TEST(SystemErrors, InTheLanguageInUse) {
    const struct {
        int error;
        const char* spanish;
        const char* english;
    } cases[] = {
        {ENOENT, "No existe el archivo o el directorio", "No such file or directory"},
        {EACCES, "Permiso denegado", "Permission denied"},
        {EISDIR, "Es un directorio", "Is a directory"},
        {ENOTDIR, "No es un directorio", "Not a directory"},
        {ENOSPC, "No queda espacio en el dispositivo", "No space left on device"},
        {EROFS, "Sistema de archivos de solo lectura", "Read-only file system"},
        {ELOOP, "Demasiados niveles de enlaces simb\u00f3licos", "Too many levels of symbolic links"},
        {EEXIST, "El archivo ya existe", "File exists"},
        {EDQUOT, "Se ha excedido la cuota de disco", "Disk quota exceeded"},
        {EPROTO, "Error del sistema EPROTO", "Protocol error"},
    };
    for (const auto& c : cases) {
        // Needs Spanish in force, which the last line of the loop restores for the next row.
        EXPECT_EQ(systemErrorText(c.error), c.spanish);
        setLanguage(Language::English);
        EXPECT_EQ(systemErrorText(c.error), c.english);
        setLanguage(Language::Spanish);
    }
}

TEST(Translate, QuotationMarksOfTheLanguage) {
    EXPECT_EQ(quotedText("--x"), "\u00ab--x\u00bb");
    setLanguage(Language::English);
    EXPECT_EQ(quotedText("--x"), "\"--x\"");
    setLanguage(Language::Spanish);
}

// An option's help: its name in the language in use, the text in words from its column,
// every line within 79 columns (counting characters, not bytes).
TEST(CommandOptions, HelpRowsInWordsWithinTheLine) {
    const OptionName name{"--distancia", "--distance"};
    EXPECT_EQ(name.givenIn("--distance=3"), "--distance");
    // A longer word that merely begins with the name is not the option, and gives an empty result.
    EXPECT_EQ(name.givenIn("--distancias"), "");
    EXPECT_TRUE(name.named("--distancia"));
    EXPECT_EQ((OptionName{"--help", "--help", "-h"}).inHelp(), "-h, --help");
    // The text starts at column 28 and "año ", 44 x and " y" take 50 characters, so the first line
    // is 78 long. " dos" would make it 82, past 79, and so moves down.
    const std::string text = "a\u00f1o " + std::string(44, 'x') + " y dos palabras m\u00e1s";
    EXPECT_EQ(optionHelp(std::string(name.shown()) + " N", text, 28),
              "  --distancia N             a\u00f1o " + std::string(44, 'x') + " y\n" + std::string(28, ' ') + "dos palabras m\u00e1s\n");
    // Two spaces of indent and 27 characters of option make 29, past column 28, so the text starts
    // on a line of its own.
    EXPECT_EQ(optionHelp("--un-nombre-muy-largo VALOR", "texto", 28), "  --un-nombre-muy-largo VALOR\n" + std::string(28, ' ') + "texto\n");
    setLanguage(Language::English);
    // The same object now shows its other name: the language is looked up at each call, not when
    // the name is built.
    EXPECT_EQ(name.shown(), "--distance");
    setLanguage(Language::Spanish);
    EXPECT_EQ(languageAskedFor({"--distance", "x", "--language=en"}, OptionName{"--idioma", "--language"}), Language::English);
    // "--" ends the options, so what follows is not read as a request for a language.
    EXPECT_EQ(languageAskedFor({"--", "--idioma", "en"}, OptionName{"--idioma", "--language"}), std::nullopt);
}

TEST(Charset, AsciiKeepsTheLettersAndDropsTheAccents) {
    EXPECT_EQ(asciiFromUtf8("opci\u00f3n desconocida \u00ab--x\u00bb"), "opcion desconocida \"--x\"");
    EXPECT_EQ(asciiFromUtf8("\u00c1\u00c9\u00cd\u00d3\u00da\u00d1\u00dc \u00bfs\u00ed? \u00a1ya!"), "AEIOUNU ?si? !ya!");
    // One character may become several, as the ellipsis does; one with no ASCII likeness, such as
    // the box line, becomes a question mark.
    EXPECT_EQ(asciiFromUtf8("corte\u2026 \u2502 \u2014"), "corte... ? -");
    // \xC3 opens a two-byte character, but a space follows. Only the broken byte is replaced and
    // the space is kept.
    EXPECT_EQ(asciiFromUtf8("roto \xC3 y \xFF"), "roto ? y ?");
    EXPECT_EQ(asciiFromUtf8("plain\ttext\n"), "plain\ttext\n");
}

TEST(Charset, ControlCharactersOfOutsideTextAreEscaped) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"\x1b]0;x\a\x1b[2J", "\\x1b]0;x\\x07\\x1b[2J"},  // a title set and the screen cleared
        {"\t\n\r\x01\x1f\x7f", "\\t\\n\\r\\x01\\x1f\\x7f"},   // C0 and DEL
        {"\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0", "\\u0080\\u009b\\u009f\xc2\xa0"},  // C1, then a no-break space
        {"\xff \xc3 \xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80", "\\xff \\xc3 \\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80"},  // no UTF-8
        {"C:\\kova.txt", "C:\\\\kova.txt"},  // a backslash typed reads as one
        {"a\u00f1o \u00ab3KPG\u00bb \u2502 \U0001F600", "a\u00f1o \u00ab3KPG\u00bb \u2502 \U0001F600"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(escapeControls(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace kova
