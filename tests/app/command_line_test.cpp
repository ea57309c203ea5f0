/*
 * Checks how kova reads its arguments and words its texts, without starting the game. Most tests
 * walk a table of argument lists: each list goes through parseCommandLine, and the action, the
 * error and, when the game would run, the options are compared with the row. The messages and the
 * help depend on a language set apart from the parser with setLanguage, so the tests share that
 * state. The tables with Spanish messages do not set it themselves, so a test that switches to
 * English must go back to Spanish before it ends.
 */
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <tuple>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "language/language.h"
#include "puzzle/deal_code.h"

namespace kova {
namespace {

// One argument list with what parsing it should give. mouse and score stand last with the values
// of a plain start, so a row can leave them out; a row that expects the score must spell out mouse
// first, as in "", true, true.
struct Case {
    std::vector<std::string> args;
    CommandAction action;
    bool showTitle;
    bool hints;
    std::string error;  // for UsageError
    bool mouse = true;
    bool score = false;
};

TEST(CommandLine, ArgumentListsGiveTheirAction) {
    // Errors are compared whole, with the argument in them as it was typed, so --marcador=1 must
    // come back with its =1: these options take no value. A lone - counts as an argument rather
    // than an option, and after -- even --help does.
    const Case cases[] = {
        {{}, CommandAction::Run, true, false, ""},
        {{"--no-title"}, CommandAction::Run, false, false, ""},
        {{"--sin-titulo"}, CommandAction::Run, false, false, ""},
        {{"--nueva"}, CommandAction::Run, false, false, ""},  // a new start goes straight to the menu
        {{"--new"}, CommandAction::Run, false, false, ""},
        {{"--hints", "--no-mouse", "--score"}, CommandAction::Run, true, true, "", false, true},
        {{"--pistas"}, CommandAction::Run, true, true, ""},
        {{"--pistas", "--no-title", "--pistas"}, CommandAction::Run, false, true, ""},
        {{"--no-title", "--"}, CommandAction::Run, false, false, ""},
        {{"--sin-raton"}, CommandAction::Run, true, false, "", false},
        {{"--no-mouse", "--pistas"}, CommandAction::Run, true, true, "", false},
        {{"--marcador", "--pistas"}, CommandAction::Run, true, true, "", true, true},
        {{"--marcador=1"}, CommandAction::UsageError, true, false, "opci\u00f3n desconocida \u00ab--marcador=1\u00bb"},
        {{"--help"}, CommandAction::ShowHelp, true, false, ""},
        {{"-h"}, CommandAction::ShowHelp, true, false, ""},
        {{"--version"}, CommandAction::ShowVersion, true, false, ""},
        // The first of --help and --version wins; a faulty argument anywhere is refused.
        {{"--version", "--help"}, CommandAction::ShowVersion, true, false, ""},
        {{"--help", "--version"}, CommandAction::ShowHelp, true, false, ""},
        {{"--help", "--bogus"}, CommandAction::UsageError, true, false, "opci\u00f3n desconocida \u00ab--bogus\u00bb"},
        {{"--bogus", "--help"}, CommandAction::UsageError, true, false, "opci\u00f3n desconocida \u00ab--bogus\u00bb"},
        {{"--version", "--bogus"}, CommandAction::UsageError, true, false, "opci\u00f3n desconocida \u00ab--bogus\u00bb"},
        {{"--version", "extra"}, CommandAction::UsageError, true, false, "argumento inesperado \u00abextra\u00bb"},
        {{"-x"}, CommandAction::UsageError, true, false, "opci\u00f3n desconocida \u00ab-x\u00bb"},
        {{"--no-title=1"}, CommandAction::UsageError, true, false, "opci\u00f3n desconocida \u00ab--no-title=1\u00bb"},
        {{"--HELP"}, CommandAction::UsageError, true, false, "opci\u00f3n desconocida \u00ab--HELP\u00bb"},
        {{"kova.txt"}, CommandAction::UsageError, true, false, "argumento inesperado \u00abkova.txt\u00bb"},
        {{"-"}, CommandAction::UsageError, true, false, "argumento inesperado \u00ab-\u00bb"},
        {{""}, CommandAction::UsageError, true, false, "argumento inesperado \u00ab\u00bb"},
        {{"--", "--help"}, CommandAction::UsageError, true, false, "argumento inesperado \u00ab--help\u00bb"},
    };
    for (const Case& c : cases) {
        // The brackets keep the lists apart in a failure message: a single empty argument shows as
        // [] while no arguments at all show as nothing.
        std::string shown;
        for (const std::string& arg : c.args) shown += "[" + arg + "] ";
        SCOPED_TRACE(shown);
        const CommandLine result = parseCommandLine(c.args);
        EXPECT_EQ(result.action, c.action);
        EXPECT_EQ(result.error, c.error);
        // Options matter only when the game runs; in the other rows the title and hints columns
        // just fill their places and are not compared.
        if (c.action == CommandAction::Run) {
            EXPECT_EQ(result.options.showTitle, c.showTitle);
            EXPECT_EQ(result.options.hints, c.hints);
            EXPECT_EQ(result.options.mouse, c.mouse);
            EXPECT_EQ(result.options.score, c.score);
        }
    }
}

// Every option has a Spanish and an English name, both taken in either language; the help
// shows the names of its language, and the messages too.
TEST(CommandLine, EveryOptionHasBothNamesTakenInEitherLanguage) {
    const std::vector<std::vector<std::string>> pairs = {
        {"--sin-titulo", "--no-title"}, {"--nueva", "--new"},           {"--pistas", "--hints"},
        {"--marcador", "--score"},      {"--sin-raton", "--no-mouse"}, {"--simbolos", "--symbols"},
        {"--contraste", "--contrast"},  {"--sin-parpadeo", "--no-blink"}, {"--lector", "--reader"},
    };
    for (const Language language : {Language::Spanish, Language::English}) {
        setLanguage(language);
        for (const auto& pair : pairs) {
            const CommandLine spanish = parseCommandLine({pair[0]});
            const CommandLine english = parseCommandLine({pair[1]});
            ASSERT_EQ(spanish.action, CommandAction::Run) << pair[0];
            ASSERT_EQ(english.action, CommandAction::Run) << pair[1];
            const Options& a = spanish.options;
            const Options& b = english.options;
            // std::tie compares all nine fields at once, so a name that set a field more or less
            // than its partner would fail here. The two spellings are compared with each other,
            // not with a fixed result.
            EXPECT_EQ(std::tie(a.showTitle, a.newGame, a.hints, a.score, a.mouse, a.symbols, a.contrast, a.steady, a.reader),
                      std::tie(b.showTitle, b.newGame, b.hints, b.score, b.mouse, b.symbols, b.contrast, b.steady, b.reader))
                << pair[1];
        }
        // Options with a value take it as the next argument or after an equals sign, and the word
        // for today's deal is read in capitals too.
        EXPECT_TRUE(parseCommandLine({"--deal", "3myg-54ja"}).options.firstDeal) << "--deal";
        EXPECT_TRUE(parseCommandLine({"--deal=today"}).options.dealOfTheDay) << "--deal=today";
        EXPECT_TRUE(parseCommandLine({"--partida", "TODAY"}).options.dealOfTheDay) << "--partida TODAY";
        EXPECT_EQ(parseCommandLine({"--distance", "7"}).options.distance, 7);
        EXPECT_EQ(parseCommandLine({"--language=en"}).language, Language::English);
        EXPECT_EQ(requestedLanguage({"--language", "en"}), Language::English);
        // Both names feed the same setting, so the later argument wins even though the first was
        // spelled differently: en, then es, gives Spanish.
        EXPECT_EQ(requestedLanguage({"--idioma=en", "--language", "es"}), Language::Spanish);

        const std::string usage = usageText();
        const std::size_t options = usage.find(language == Language::English ? "\nOptions:\n" : "\nOpciones:\n");
        ASSERT_NE(options, std::string::npos);
        for (const auto& pair : pairs) {
            const std::string& shown = pair[language == Language::English ? 1 : 0];
            const std::string& other = pair[language == Language::English ? 0 : 1];
            // A line break, two spaces and the name mean that the option has a line of its own in
            // the list, not just a mention in the description of another one.
            EXPECT_NE(usage.find("\n  " + shown + " ", options), std::string::npos) << shown;
            EXPECT_EQ(usage.find(other + " ", options), std::string::npos) << other;
        }
    }
    setLanguage(Language::English);
    // The clash is reported with the names of the language in force, whichever were typed:
    // --distancia comes back here as --distance.
    EXPECT_EQ(parseCommandLine({"--deal", "hoy", "--distancia", "3"}).error, "--deal and --distance cannot be used together");
    EXPECT_EQ(parseCommandLine({"--distance", "45"}).error, "--distance takes a number from 1 to 44, not \"45\"");
    EXPECT_EQ(parseCommandLine({"--deal"}).error, "missing deal code after --deal");
    setLanguage(Language::Spanish);
    EXPECT_EQ(parseCommandLine({"--deal", "hoy", "--distance", "3"}).error, "--partida y --distancia no se pueden combinar");
    // The range error, unlike the clash above, repeats the option as typed, so a Spanish sentence
    // can hold --distance.
    EXPECT_EQ(parseCommandLine({"--distance", "45"}).error, "la distancia de --distance es un n\u00famero de 1 a 44, no \u00ab45\u00bb");
}

// The rows with a single option require the other three to stay off, so two options wired to the
// same field would show; the last row checks that all four can be on together, with another option
// among them.
TEST(CommandLine, AccessOptionsEachSetTheirOwn) {
    const struct {
        std::vector<std::string> args;
        bool symbols, contrast, steady, reader;
    } cases[] = {
        {{}, false, false, false, false},
        {{"--simbolos"}, true, false, false, false},
        {{"--contraste"}, false, true, false, false},
        {{"--sin-parpadeo"}, false, false, true, false},
        {{"--lector"}, false, false, false, true},
        {{"--lector", "--sin-titulo", "--simbolos", "--contraste", "--sin-parpadeo"}, true, true, true, true},
    };
    for (const auto& c : cases) {
        const CommandLine result = parseCommandLine(c.args);
        ASSERT_EQ(result.action, CommandAction::Run) << result.error;
        EXPECT_EQ(result.options.symbols, c.symbols);
        EXPECT_EQ(result.options.contrast, c.contrast);
        EXPECT_EQ(result.options.steady, c.steady);
        EXPECT_EQ(result.options.reader, c.reader);
    }
    // These are plain switches: giving one a value, even 1, is an error rather than another way to
    // turn it on.
    EXPECT_EQ(parseCommandLine({"--simbolos=1"}).action, CommandAction::UsageError);
    for (const char* option : {"--simbolos", "--contraste", "--sin-parpadeo", "--lector"})
        EXPECT_NE(usageText().find(option), std::string::npos) << option;
}

TEST(CommandLine, TextsNameVersionOptionsAndTheHelpHint) {
    // regex_match has to cover the whole text, so it must be a single line with three dotted
    // numbers, its line break and nothing after it.
    EXPECT_TRUE(std::regex_match(versionText(), std::regex("kova [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << versionText();

    const std::string usage = usageText();
    for (const char* word : {"--sin-titulo", "--pistas", "--marcador", "--sin-raton", "--help", "--version", "kova.txt", "NUMEROS",
                             "COLORES", "ESTUDIO", "AYUDA", "Esc"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    // Every line fits an 80-column terminal (counting characters, not UTF-8 bytes).
    std::size_t column = 0;
    for (unsigned char byte : usage) {
        if (byte == '\n') {
            column = 0;
        } else if ((byte & 0xC0) != 0x80) {
            // In UTF-8 the bytes after the first of a character have 10 as their top bits and are
            // passed over: ó is C3 B3, and only C3 counts. As column grows before the comparison,
            // a line may hold 79 characters at most.
            EXPECT_LT(++column, 80u);
        }
    }
    EXPECT_EQ(usage.back(), '\n');

    // usageErrorText adds the program's name in front and the hint below; the message itself goes
    // in unchanged, without a line break of its own.
    EXPECT_EQ(usageErrorText("opci\u00f3n desconocida \u00ab--x\u00bb"),
              "kova: opci\u00f3n desconocida \u00ab--x\u00bb\nPruebe \u00abkova --help\u00bb para ver c\u00f3mo se usa.\n");
}

TEST(CommandLine, IdiomaChoosesTheLanguage) {
    struct LanguageCase {
        std::vector<std::string> args;
        std::optional<Language> language;  // what parsing gives (nothing for an error)
        std::optional<Language> requested;  // what is read ahead of it
        std::string error;
    };
    // When --idioma is repeated the last one counts, for both functions. They part where a later
    // argument is faulty: with en and then --bogus parsing gives no language, but the read ahead
    // still gives English. A -- ends the options for both, so an --idioma after it is only an
    // unexpected argument.
    const LanguageCase cases[] = {
        {{"--idioma", "en"}, Language::English, Language::English, ""},
        {{"--idioma=es", "--no-title"}, Language::Spanish, Language::Spanish, ""},
        {{"--idioma", "en", "--idioma", "es"}, Language::Spanish, Language::Spanish, ""},
        {{"--idioma", "fr"}, std::nullopt, std::nullopt, "idioma desconocido \u00abfr\u00bb (los idiomas son es y en)"},
        {{"--idioma=", "--help"}, std::nullopt, std::nullopt, "idioma desconocido \u00ab\u00bb (los idiomas son es y en)"},
        {{"--idioma"}, std::nullopt, std::nullopt, "falta el idioma tras --idioma"},
        // A sound --idioma is read ahead for the message of a fault after it.
        {{"--idioma", "en", "--bogus"}, std::nullopt, Language::English, "opci\u00f3n desconocida \u00ab--bogus\u00bb"},
        {{"--", "--idioma", "en"}, std::nullopt, std::nullopt, "argumento inesperado \u00ab--idioma\u00bb"},
        {{"--idiomas"}, std::nullopt, std::nullopt, "opci\u00f3n desconocida \u00ab--idiomas\u00bb"},
    };
    for (const LanguageCase& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) shown += "[" + arg + "] ";
        SCOPED_TRACE(shown);
        const CommandLine result = parseCommandLine(c.args);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.language, c.language);
        EXPECT_EQ(requestedLanguage(c.args), c.requested);
    }
}

TEST(CommandLine, EnglishTextsFitTheTerminalToo) {
    setLanguage(Language::English);
    const std::string usage = usageText();
    // The message gets its words while parsing, so both the parse and the text around it have to
    // run while English is set.
    const std::string error = usageErrorText(parseCommandLine({"--bogus"}).error);
    // Spanish comes back as soon as the texts are taken, so none of the checks below can leave
    // English set.
    setLanguage(Language::Spanish);
    EXPECT_TRUE(usage.starts_with("Usage: kova [OPTION]...\n")) << usage;
    for (const char* word : {"--no-title", "--hints", "--no-mouse", "--language", "--help", "--version", "kova.txt", "NUMBERS", "COLOURS",
                             "STUDY", "HELP", "QUIT"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    std::size_t column = 0;
    for (unsigned char byte : usage) {
        if (byte == '\n') {
            column = 0;
        } else {
            EXPECT_LT(++column, 80u) << usage;
            EXPECT_LT(byte, 0x80) << "English usage in plain ASCII";
        }
    }
    EXPECT_EQ(error, "kova: unknown option \"--bogus\"\nTry \"kova --help\" for more information.\n");
}

// --partida takes a deal code or "hoy", --distancia a distance from 1 to 44; the two do not
// combine, and what is wrong is said.
TEST(CommandLine, DealOptions) {
    // The code may be typed in small letters and with a space for the dash. When --partida is
    // repeated the last one counts: a code followed by hoy leaves firstDeal empty and asks for
    // today's deal. Mistakes in the code are told apart: a wrong length gives the count, with the
    // singular for 1, while 3KPG-5X5Y has the right length and allowed letters but differs from a
    // valid code in its last character.
    const struct {
        std::vector<std::string> args;
        std::string error;  // empty: the game runs
        bool firstDeal = false;
        bool today = false;
        // 0 stands for no distance asked for; it lies outside the range 1 to 44 that can be typed,
        // so the two cannot be confused.
        int distance = 0;
    } cases[] = {
        {{"--partida", "3KPG-5X5X"}, "", true},
        {{"--partida=3kpg 5x5x"}, "", true},
        {{"--partida", "HOY"}, "", false, true},
        {{"--partida", "3KPG-5X5X", "--partida", "hoy"}, "", false, true},
        {{"--distancia", "5"}, "", false, false, 5},
        {{"--distancia=44", "--pistas"}, "", false, false, 44},
        {{"--partida", "3KPG-5X5Y"}, "el c\u00f3digo de partida \u00ab3KPG-5X5Y\u00bb no es v\u00e1lido: alg\u00fan car\u00e1cter est\u00e1 mal escrito"},
        {{"--partida", "3KPG5X5"}, "el c\u00f3digo de partida \u00ab3KPG5X5\u00bb tiene 7 caracteres y son 8, como en XXXX-XXXX"},
        {{"--partida", "2"}, "el c\u00f3digo de partida \u00ab2\u00bb tiene 1 car\u00e1cter y son 8, como en XXXX-XXXX"},
        {{"--partida", "3KPG-5X5\u00d1"},
         "el c\u00f3digo de partida \u00ab3KPG-5X5\u00d1\u00bb lleva un car\u00e1cter, que no se usa en los c\u00f3digos (se usan 2-9 y las letras "
         "salvo I, L, O, Q y U)"},
        {{"--partida"}, "falta el c\u00f3digo de partida tras --partida"},
        {{"--distancia"}, "falta la distancia tras --distancia"},
        {{"--distancia", "45"}, "la distancia de --distancia es un n\u00famero de 1 a 44, no \u00ab45\u00bb"},
        {{"--distancia", "0"}, "la distancia de --distancia es un n\u00famero de 1 a 44, no \u00ab0\u00bb"},
        {{"--distancia", "5x"}, "la distancia de --distancia es un n\u00famero de 1 a 44, no \u00ab5x\u00bb"},
        {{"--distancia", "-3"}, "la distancia de --distancia es un n\u00famero de 1 a 44, no \u00ab-3\u00bb"},
        {{"--partida", "hoy", "--distancia", "3"}, "--partida y --distancia no se pueden combinar"},
        {{"--partidas", "hoy"}, "opci\u00f3n desconocida \u00ab--partidas\u00bb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const CommandLine result = parseCommandLine(c.args);
        EXPECT_EQ(result.action, c.error.empty() ? CommandAction::Run : CommandAction::UsageError);
        EXPECT_EQ(result.error, c.error);
        if (!c.error.empty()) continue;
        EXPECT_EQ(result.options.firstDeal.has_value(), c.firstDeal);
        EXPECT_EQ(result.options.dealOfTheDay, c.today);
        EXPECT_EQ(result.options.distance, c.distance);
    }
    // The cases only ask whether a deal is there; this one looks inside it: the code in small
    // letters must give the deal whose offsets are 1 and 1.
    EXPECT_EQ(parseCommandLine({"--partida", "3kpg-5x5x"}).options.firstDeal->offsets, (BarOffsets{1, 1}));
    for (const char* word : {"--partida", "hoy", "--distancia"}) EXPECT_NE(usageText().find(word), std::string::npos) << word;
}

// --repaso takes a deal code and the moves that solve it, in kova-solve's notation, the
// steps through the history in brackets; what does not go together is refused, saying what.
TEST(CommandLine, ReviewOption) {
    const std::string code = "3MYG-54JA";
    const std::string solve = "y- x+ y+ y+ x- x- y- x+ y+ x+ y- x-";
    // The second row plays y+, takes it back with the bracketed y- and plays it again: the step in
    // brackets is not counted, so the 12 moves become 13. It also runs the moves together, as
    // spaces between them are not needed. Places in the messages count from 1: in y- y- x+ the
    // second y- is refused, at place 2.
    const struct {
        std::vector<std::string> args;
        std::string error;  // empty: the review is shown, of `moves` moves
        int moves = 0;
    } cases[] = {
        {{"--repaso", code, solve}, "", 12},
        {{"--review=3myg 54ja", "y-x+y+(y-)y+y+x-x-y-x+y+x+y-x-", "--no-title"}, "", 13},
        {{"--repaso"}, "falta el c\u00f3digo de partida tras --repaso"},
        {{"--repaso", code}, "faltan los movimientos tras --repaso"},
        {{"--repaso", code, "  "}, "faltan los movimientos tras --repaso"},
        {{"--repaso", "3MYG-54JB", solve}, "el c\u00f3digo de partida \u00ab3MYG-54JB\u00bb no es v\u00e1lido: alg\u00fan car\u00e1cter est\u00e1 mal escrito"},
        {{"--repaso", code, "y- x+"}, "los movimientos no resuelven la partida 3MYG-54JA: el c\u00f3digo y los movimientos no casan"},
        {{"--repaso", code, "y- y- x+"},
         "el movimiento \u00aby-\u00bb del lugar 2 no est\u00e1 permitido: el brazo vertical ya est\u00e1 en su extremo"},
        {{"--repaso", code, "y- x* y+"},
         "movimiento desconocido \u00abx*\u00bb en el lugar 2 (los movimientos son x-, x+, y+ e y-)"},
        {{"--repaso", code, solve, "--partida", "hoy"}, "--repaso no se puede combinar con --partida ni con --distancia"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size() > 2 ? c.args[2] : c.args.front());
        const CommandLine result = parseCommandLine(c.args);
        EXPECT_EQ(result.action, c.error.empty() ? CommandAction::Run : CommandAction::UsageError);
        EXPECT_EQ(result.error, c.error);
        if (!c.error.empty()) continue;
        // Must stop here when there is no review, as the next two lines reach into it.
        ASSERT_TRUE(result.options.review);
        EXPECT_EQ(result.options.review->moves(), c.moves);
        // Coding the starting position again must give the code in its standard form, so 3myg 54ja
        // comes back as 3MYG-54JA.
        EXPECT_EQ(dealCode(result.options.review->from()), code);
    }
    setLanguage(Language::English);
    EXPECT_EQ(parseCommandLine({"--review", code, "y- x+"}).error,
              "the moves do not solve the deal 3MYG-54JA: the code and the moves do not match");
    EXPECT_NE(usageText().find("--review CODE MOVES"), std::string::npos);
    setLanguage(Language::Spanish);
    EXPECT_NE(usageText().find("--repaso C\u00d3DIGO MOVIMIENTOS"), std::string::npos);
}

// Every message that echoes an argument shows its control characters escaped: none reaches
// the terminal to set its title, clear it or move its cursor.
TEST(CommandLine, EchoedArgumentsShowTheirControlCharactersEscaped) {
    // A sequence that sets the title, one that clears the screen, DEL, the control character
    // U+009B in its two UTF-8 bytes and a lone 0xFF, which is not valid UTF-8.
    const std::string typed = "\x1b]0;x\a\x1b[2J\x7f\xc2\x9b\xff";
    const std::string shown = "\\x1b]0;x\\x07\\x1b[2J\\x7f\\u009b\\xff";
    const std::vector<std::vector<std::string>> cases = {
        {typed}, {"--" + typed}, {"--partida", typed}, {"--partida=" + typed}, {"--distancia", typed}, {"--idioma", typed},
    };
    for (const std::vector<std::string>& args : cases) {
        const CommandLine result = parseCommandLine(args);
        ASSERT_EQ(result.action, CommandAction::UsageError) << args.back();
        const std::string text = usageErrorText(result.error);
        EXPECT_NE(text.find(shown), std::string::npos) << text;
        // Finding the escaped form is not enough, as a message could hold the raw bytes as well;
        // each of them is looked for in turn.
        for (const char* raw : {"\x1b", "\a", "\x7f", "\xc2\x9b", "\xff"}) EXPECT_EQ(text.find(raw), std::string::npos) << text;
    }
}

// The deal options' errors are worded in English too, every value in its place.
TEST(CommandLine, DealErrorsInEnglish) {
    // The options keep their Spanish names here, and the messages repeat them as typed: only the
    // sentence around them is English.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--partida", "3KPG-5X5Y"}, "the deal code \"3KPG-5X5Y\" is not valid: a character is mistyped"},
        {{"--partida", "3KPG5X5"}, "the deal code \"3KPG5X5\" has 7 characters and needs 8, as in XXXX-XXXX"},
        {{"--partida", "2"}, "the deal code \"2\" has 1 character and needs 8, as in XXXX-XXXX"},
        {{"--partida", "3KPG-5X5I"},
         "the deal code \"3KPG-5X5I\" has \"I\", which codes do not use (they use 2-9 and the letters but I, L, O, Q and U)"},
        {{"--partida"}, "missing deal code after --partida"},
        {{"--distancia", "45"}, "--distancia takes a number from 1 to 44, not \"45\""},
    };
    setLanguage(Language::English);
    for (const auto& c : cases) EXPECT_EQ(parseCommandLine(c.args).error, c.error) << c.args.back();
    setLanguage(Language::Spanish);
}

}  // namespace
}  // namespace kova
