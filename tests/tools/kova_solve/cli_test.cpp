/*
 * Runs the kova-solve command line inside the test process: run() hands an argument list and an
 * in-memory standard input to runKovaSolve, then returns the exit status, both output streams and
 * the number of solves asked for. The solvers are passed in, so these runs use small ones that
 * count their calls, and a test can show that a fault or a deal code was handled without a search.
 * StandardSolvers, with its table cache on disk, is driven directly by one test, which points the
 * cache variables at other places and puts them back. Expected texts are in Spanish, so a test
 * that calls setLanguage for English sets Spanish again before it goes on.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>
#include <utility>

#include "kova_solve/cli.h"
#include "kova_version.h"
#include "language/language.h"
#include "saved/record_fixture.h"
#include "solve/small_solvers.h"
#include "support/temp_directory.h"

using namespace kova;
using namespace kova::solve;
using namespace kova::record_fixture;

namespace {

// Stands in for the tool's own solvers. The count belongs to the object, and run() makes a new one
// for each command, so one run's solves do not show up in the next.
class SmallSolvers : public Solvers {
public:
    // Counts the call before solving, so a solve that throws is counted too. The flag picks the
    // solver: grouped pieces for true, numbered pieces for false.
    std::vector<int> solve(const CrossState& state, bool colours) override {
        ++calls;
        return colours ? colourSolver().solve(state) : smallNumberedSolver().solve(state);
    }
    int calls = 0;
};

// What one command left behind. It owns copies of the output, so it outlives the streams and
// solvers that run() used.
struct CommandRun {
    int status = 0;
    std::string out;
    std::string err;
    int solves = 0;

    // Splits at line ends. getline gives no extra line after the final newline, but an empty line
    // in the middle or at the end counts: "a\n\n" gives "a" and "".
    std::vector<std::string> outLines() const {
        std::vector<std::string> lines;
        std::istringstream text(out);
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
};

// The arguments do not include the program name. The input is what the command reads when a file
// name is "-"; tests that read no input leave it empty.
CommandRun run(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    SmallSolvers solvers;
    CommandRun result;
    // The solvers go in by reference, so the count must be read after the command returns.
    result.status = runKovaSolve(args, in, out, err, solvers);
    result.out = out.str();
    result.err = err.str();
    result.solves = solvers.calls;
    return result;
}

// Puts the border above and below the rows, each line ended by a newline. The border is 21
// characters, 22 with its newline, and six rows make a picture of eight lines.
std::string framed(const Rows& rows) {
    std::string text = "#####################\n";
    for (const std::string& row : rows) text += row + "\n";
    return text + "#####################\n";
}

}  // namespace

// The third and fourth moves, x- and x+, cancel out, so four moves are reported as given while the
// shortest operator is x+ y+, two moves.
TEST(KovaSolveCommand, MovesShowThePositionAndAShortestOperator) {
    const CommandRun result = run({"x+", "y+", "x-", "x+"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> lines = result.outLines();
    // Eight picture lines, then the moves given, the minimum length and the operator. This has to
    // stop the test on failure, since the lines are indexed below.
    ASSERT_EQ(lines.size(), 11u);
    std::vector<std::string> picture(lines.begin(), lines.begin() + 8);
    std::istringstream expected(framed(kExampleRows));
    for (const std::string& line : picture) {
        std::string want;
        std::getline(expected, want);
        EXPECT_EQ(line, want);
    }
    EXPECT_EQ(lines[8], "Movimientos dados: 4");
    EXPECT_EQ(lines[9], "Operador m\u00ednimo: 2 movimientos");
    EXPECT_EQ(lines[10], "x+ y+");
}

// One argument may hold several moves: "x- x+" counts as two, which makes four in all. Both pairs
// cancel, and the empty operator still gets its own line, hence the two newlines at the end.
TEST(KovaSolveCommand, NoMoveNeededEndsWithAnEmptyLine) {
    const CommandRun result = run({"x- x+", "y+", "y-"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("Movimientos dados: 4\n"), std::string::npos);
    EXPECT_TRUE(result.out.ends_with("Operador m\u00ednimo: 0 movimientos\n\n")) << result.out;
}

TEST(KovaSolveCommand, GridsAreSolvedBackToTheOrderedCross) {
    // A grid is solved towards the ordered position, the opposite direction from the moves above:
    // a position reached by x+ y+ is undone in reverse order by y- x-.
    const CommandRun framedRun = run({"--grid", "-"}, framed(kExampleRows));
    EXPECT_EQ(framedRun.status, 0) << framedRun.err;
    EXPECT_EQ(framedRun.out, "Movimientos hasta la posici\u00f3n ordenada: 2\ny- x-\n");

    // The border may be absent, and spaces and a carriage return at the end of a row are ignored.
    std::string bare;
    for (const std::string& row : kLeftDownRows) bare += row + "  \r\n";
    EXPECT_EQ(run({"--grid", "-"}, bare).out, "Movimientos hasta la posici\u00f3n ordenada: 2\ny+ x+\n");

    // With --colours each number stands for a group, so 01 to 04 appear three times apiece. This
    // picture has no border either: its first and last lines are the empty ends of the vertical
    // arm. It is already ordered, so the solution is an empty line.
    const CommandRun grouped = run({"--colours", "--grid", "-"}, "#######       #######\n####### 01 02 #######\n#    01 01 02 02    #\n"
                                                          "#    03 03 04 04    #\n####### 03 04 #######\n#######       #######\n");
    EXPECT_EQ(grouped.status, 0) << grouped.err;
    EXPECT_EQ(grouped.out, "Movimientos hasta la posici\u00f3n ordenada: 0\n\n");
}

TEST(KovaSolveCommand, RecordFileReportsEachRecord) {
    // The second record is faulty, yet the first and third are still reported; the fault only goes
    // to standard error and makes the status 1. Line numbers refer to the whole file: a record
    // here takes 34 lines, so the third starts at 2 x 34 + 1 = 69.
    const CommandRun result = run({"--file", "-"}, threeRecords());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
              "Registro 1 (l\u00ednea 1): Operador:giro peque\u00f1o\n"
              "  longitud registrada: 2\n"
              "  longitud m\u00ednima: 2\n"
              "  operador m\u00ednimo: x+ y+\n"
              "Registro 3 (l\u00ednea 69): Operador:\n"
              "  longitud registrada: 6\n"
              "  longitud m\u00ednima: 2\n"
              "  operador m\u00ednimo: x- y-\n");
    EXPECT_EQ(result.err, "kova-solve: (entrada est\u00e1ndar), registro 2, l\u00ednea 66: movimiento desconocido \u00abz+\u00bb "
                          "(se esperaba x-, x+, y+ o y-)\n");

    // An ordered position with no moves is a valid record, and its empty operator is shown as a
    // word instead of a blank.
    const CommandRun sound = run({"--file", "-"}, recordText("", kOrderedRows, {}));
    EXPECT_EQ(sound.status, 0) << sound.err;
    EXPECT_NE(sound.out.find("operador m\u00ednimo: (ninguno)"), std::string::npos);
}

// Faults are reported on standard error with a non-zero status, before any search.
TEST(KovaSolveCommand, ErrorsAndUsage) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"x+", "x*"}, "", 1, "movimiento desconocido \u00abx*\u00bb en el lugar 2"},
        {{"y+", "y+"}, "", 1, "el movimiento \u00aby+\u00bb del lugar 2 no est\u00e1 permitido: el brazo vertical"},
        {{"--grid", "-"}, framed(kExampleRows).substr(44), 1, "se esperaban las seis filas de la imagen de una posici\u00f3n y hay 5"},
        {{"--grid", "-"}, "\n" + framed({kOrderedRows[0], "####### 02 01 #######", kOrderedRows[2], kOrderedRows[3],
                                          kOrderedRows[4], kOrderedRows[5]}),
         1, "paridad"},
        {{"--grid", "-"}, "\n" + framed({kOrderedRows[0], "####### 01 01 #######", kOrderedRows[2], kOrderedRows[3],
                                          kOrderedRows[4], kOrderedRows[5]}),
         1, "(entrada est\u00e1ndar), l\u00ednea 4: la pieza 01 aparece"},
        {{"--grid", "/nonexistent/kova-grid"}, "", 1, "no se puede leer \u00ab/nonexistent/kova-grid\u00bb"},
        {{"--file", "-"}, "", 1, "no hay ning\u00fan registro"},
        // An empty name is a file name that cannot be read, not a missing argument.
        {{"--file", ""}, "", 1, "no se puede leer \u00ab\u00bb: No existe el archivo o el directorio"},
        {{"--grid", ""}, "", 1, "no se puede leer \u00ab\u00bb: No existe el archivo o el directorio"},
        {{"--file", "", "x+"}, "", 2, "no se pueden combinar"},
        {{}, "", 2, "no se ha dado ning\u00fan movimiento"},
        {{"--bogus"}, "", 2, "opci\u00f3n desconocida \u00ab--bogus\u00bb"},
        {{"--grid"}, "", 2, "falta el nombre del archivo tras --grid"},
        {{"--census", "x+"}, "", 2, "no se pueden combinar"},
        {{"--colours", "--file", "-"}, "", 2, "--colores no se aplica a --archivo"},
        {{"--idioma"}, "", 2, "falta el idioma tras --idioma"},
        {{"--language", "fr"}, "", 2, "idioma desconocido \u00abfr\u00bb"},
    };
    for (const Case& c : cases) {
        const CommandRun result = run(c.args, c.input);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_EQ(result.out, "") << c.message;
        // An empty output alone would not show this: a search could have run and its result been
        // dropped.
        EXPECT_EQ(result.solves, 0) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.message << " / " << result.err;
        EXPECT_TRUE(result.err.starts_with("kova-solve: ")) << result.err;
    }
}

// Every message that echoes an argument (a move, an option, a deal code, a file name) shows
// its control characters escaped.
TEST(KovaSolveCommand, EchoedArgumentsShowTheirControlCharactersEscaped) {
    // One sample of each kind that needs escaping: ASCII control characters, DEL, a control
    // character that takes two bytes in UTF-8, and a byte that is not valid UTF-8.
    const std::string typed = "\x1b]0;x\a\x1b[2J\x7f\xc2\x9b\xff";
    const std::string shown = "\\x1b]0;x\\x07\\x1b[2J\\x7f\\u009b\\xff";
    const std::vector<std::vector<std::string>> cases = {
        {typed}, {"x+", typed}, {"--" + typed}, {"--partida", typed}, {"--file", typed}, {"--grid", typed},
    };
    for (const std::vector<std::string>& args : cases) {
        const CommandRun result = run(args);
        // The status depends on where the text was found, so it is only required to differ from 0.
        EXPECT_NE(result.status, 0);
        EXPECT_NE(result.err.find(shown), std::string::npos) << result.err;
        // Finding the escaped form is not enough, since the message could hold a raw copy as well.
        for (const char* raw : {"\x1b", "\a", "\x7f", "\xc2\x9b", "\xff"})
            EXPECT_EQ(result.err.find(raw), std::string::npos) << result.err;
    }
}

// A deal code gives its position and its solution; --codigo gives the code of a position,
// and the two agree.
TEST(KovaSolveCommand, DealCodes) {
    const CommandRun code = run({"--codigo", "x+", "y+", "x-", "x+"});
    EXPECT_EQ(code.status, 0) << code.err;
    // The code comes from the position alone, without a search for its solution.
    EXPECT_EQ(code.solves, 0);
    ASSERT_EQ(code.outLines().size(), 1u);
    const std::string dealCode = code.outLines()[0];
    // The picture is the position those four moves lead to, so both ways in must give the same
    // code.
    EXPECT_EQ(run({"--codigo", "--grid", "-"}, framed(kExampleRows)).out, dealCode + "\n");

    const CommandRun deal = run({"--partida", dealCode});
    EXPECT_EQ(deal.status, 0) << deal.err;
    EXPECT_EQ(deal.out, framed(kExampleRows) + "Partida " + dealCode + " de NUMEROS\n"
                            "Movimientos hasta la posici\u00f3n ordenada: 2\ny- x-\n");

    // The code carries its puzzle: --colours is needed to make it, but not to read it back.
    const CommandRun colours = run({"--partida", run({"--codigo", "--colours", "y+"}).outLines()[0]});
    EXPECT_EQ(colours.status, 0) << colours.err;
    EXPECT_NE(colours.out.find(" de COLORES\nMovimientos hasta la posici\u00f3n ordenada: 1\ny-\n"), std::string::npos) << colours.out;

    // The language is shared by the whole process, so both English runs are made first and Spanish
    // is set again before anything is checked.
    setLanguage(Language::English);
    const CommandRun english = run({"--partida", dealCode});
    const CommandRun wrongPuzzle = run({"--partida", dealCode, "--colours"});
    setLanguage(Language::Spanish);
    EXPECT_EQ(english.out, framed(kExampleRows) + "NUMBERS deal " + dealCode + "\nMoves to the ordered position: 2\ny- x-\n");
    // A usage fault ends with a second line that points to --help.
    EXPECT_EQ(wrongPuzzle.err, "kova-solve: the code \"" + dealCode + "\" is a NUMBERS deal, not a COLOURS one\n"
                               "Try \"kova-solve --help\" for more information.\n");

    // The first code differs from the valid 3KPG-5X5X only in its last character and must be
    // refused. The last case types --code, yet the message says --codigo, the name in the language
    // of the message.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } errors[] = {
        {{"--partida", "3KPG-5X5Y"}, "no es v\u00e1lido"},
        {{"--partida"}, "falta el c\u00f3digo de partida tras --partida"},
        {{"--partida", "3KPG-5X5X", "--colours"}, "es de una partida de NUMEROS"},
        {{"--partida", "3KPG-5X5X", "x+"}, "no se pueden combinar"},
        {{"--code", "--census"}, "--codigo se aplica a los movimientos y a --imagen"},
    };
    for (const auto& e : errors) {
        const CommandRun result = run(e.args);
        EXPECT_EQ(result.status, 2) << e.message;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(e.message), std::string::npos) << result.err;
    }
}

// Every option has a Spanish and an English name, both taken; the help shows those of its
// language.
TEST(KovaSolveCommand, HelpAndBothNamesOfEachOption) {
    const std::vector<std::pair<std::string, std::string>> names = {
        {"--archivo", "--file"}, {"--imagen", "--grid"},   {"--partida", "--deal"},     {"--codigo", "--code"},
        {"--colores", "--colours"}, {"--censo", "--census"}, {"--idioma", "--language"},
    };
    for (const Language language : {Language::Spanish, Language::English}) {
        setLanguage(language);
        // --help wins over the move before it: nothing is solved or reported as a conflict.
        const CommandRun result = run({"x+", "--help"});
        setLanguage(Language::Spanish);
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(result.out.starts_with(language == Language::English ? "Usage: kova-solve" : "Uso: kova-solve")) << result.out;
        EXPECT_EQ(result.err, "");
        for (const auto& [spanish, english] : names) {
            const std::string& shown = language == Language::English ? english : spanish;
            const std::string& other = language == Language::English ? spanish : english;
            // The line break and two spaces require the name to open its own line in the help, not
            // merely to be mentioned.
            EXPECT_NE(result.out.find("\n  " + shown + " "), std::string::npos) << shown;
            EXPECT_EQ(result.out.find(other + " "), std::string::npos) << other;
        }
    }
    const std::string grid = framed(kExampleRows);
    // The language is Spanish from here on, so the English names below show that the spelling
    // taken does not depend on it. The same holds for the words hoy and today.
    for (const char* name : {"--imagen", "--grid"}) EXPECT_EQ(run({name, "-"}, grid).status, 0) << name;
    for (const char* name : {"--censo", "--census"}) EXPECT_EQ(run({name, "--colores"}).status, 0) << name;
    EXPECT_EQ(run({"--deal", "hoy"}).status, 0);
    EXPECT_EQ(run({"--partida", "today", "--colours"}).status, 0);
    EXPECT_EQ(run({"--idioma", "en", "--code", "x+"}).status, 0);
}

TEST(KovaSolveCommand, GroupedCensus) {
    const CommandRun result = run({"--census", "--colours"});
    EXPECT_EQ(result.status, 0);
    // Twelve pieces in four groups of three can be laid out in 12! / (3!)^4 = 369600 ways, and
    // each arm has three places, so 369600 x 9 = 3326400 positions. The total follows the row for
    // 32 directly, which shows that no greater distance is listed.
    EXPECT_NE(result.out.find("       32          42\ntotal: 3326400\ndistancia m\u00e1xima (n\u00famero de Dios): 32\n"),
              std::string::npos)
        << result.out;
    // Progress goes to standard error, apart from the table. Distance 0 holds one position, so it
    // also checks the singular form.
    EXPECT_NE(result.err.find("kova-solve: distancia 32: 42 posiciones"), std::string::npos);
    EXPECT_NE(result.err.find("kova-solve: distancia 0: 1 posici\u00f3n ("), std::string::npos) << result.err;
}

TEST(KovaSolveCommand, VersionAndSpellings) {
    const CommandRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("kova-solve ") + KOVA_VERSION + "\n");
    EXPECT_EQ(version.err, "");
    // Only the four middle rows; the empty top and bottom rows are added in the loop.
    const std::string grouped = "####### 01 02 #######\n#    01 01 02 02    #\n#    03 03 04 04    #\n####### 03 04 #######\n";
    for (const char* spelling : {"--colours", "--colors", "--colores"}) {
        const CommandRun result = run({spelling, "--grid", "-"}, "#######       #######\n" + grouped + "#######       #######\n");
        EXPECT_EQ(result.status, 0) << spelling << result.err;
    }
}

// What a text editor makes of a picture or a kova.txt: UTF-8, perhaps with a byte order
// mark, reads as the code page 437 text the game wrote.
TEST(KovaSolveCommand, TextSavedAsUtf8) {
    // The byte order mark comes before the first border character and must not be taken as part of
    // the picture.
    std::string picture = "\xEF\xBB\xBF" + framed(kExampleRows);
    const CommandRun grid = run({"--grid", "-"}, picture);
    EXPECT_EQ(grid.status, 0) << grid.err;
    EXPECT_EQ(grid.out, "Movimientos hasta la posici\u00f3n ordenada: 2\ny- x-\n");

    // The comment "giro pequeño" as UTF-8 (ñ is 0xA4 in code page 437), the file with a BOM.
    const std::string utf8 = "\xEF\xBB\xBF" + recordText("giro peque\u00f1o \u2502", kExampleRows, {"x+", "y+"});
    // The vertical bar is 0xB3 in code page 437. Both encodings of the same record must give an
    // identical report, which is written in UTF-8 whichever was read.
    const std::string cp437 = recordText("giro peque\xa4o \xb3", kExampleRows, {"x+", "y+"});
    const CommandRun fromUtf8 = run({"--file", "-"}, utf8);
    EXPECT_EQ(fromUtf8.status, 0) << fromUtf8.err;
    EXPECT_EQ(fromUtf8.out, run({"--file", "-"}, cp437).out);
    EXPECT_TRUE(fromUtf8.out.starts_with("Registro 1 (l\u00ednea 1): Operador:giro peque\u00f1o \u2502\n")) << fromUtf8.out;
}

// Messages quote at most a short excerpt of a line from the file, and say "1 movimiento".
TEST(KovaSolveCommand, ExcerptsAndSingulars) {
    // Of the 3000 characters, 40 are quoted, followed by an ellipsis.
    const CommandRun longMove = run({"--file", "-"}, recordText("", kExampleRows, {"x+", std::string(3000, 'q')}));
    EXPECT_EQ(longMove.status, 1);
    EXPECT_NE(longMove.err.find("movimiento desconocido \u00ab" + std::string(40, 'q') + "\u2026\u00bb"), std::string::npos)
        << longMove.err;
    // Counted in bytes, so the accented letters and quotation marks take two or more each.
    EXPECT_LT(longMove.err.size(), 200u);

    // The recorded final position is the ordered one, but x+ leads away from it. With a single
    // move the message uses the singular.
    const CommandRun oneMove = run({"--file", "-"}, recordText("", kOrderedRows, {"x+"}));
    EXPECT_NE(oneMove.err.find("el movimiento no lleva a la POSICION FINAL"), std::string::npos) << oneMove.err;
    // The first two moves cancel, which leaves a minimum of one. The newline right after the word
    // rules out the plural.
    const CommandRun played = run({"x+", "x-", "x+"});
    EXPECT_NE(played.out.find("Operador m\u00ednimo: 1 movimiento\n"), std::string::npos) << played.out;
}

// The tool's own solvers and their cache, on the small COLORES table: the note "(solo la
// primera vez)" only where the table can be stored; a FIFO in a table's place is replaced;
// a build reports its levels.
TEST(KovaSolveStandardSolvers, CacheNotes) {
    const TempDirectory directory;
    const char* saved = std::getenv("XDG_CACHE_HOME");
    // Copied because a later setenv may invalidate the pointer from getenv. From then on the
    // pointer only tells whether the variable was set.
    const std::string previous = saved ? saved : "";
    // Two moves from the ordered position, so each solver below must return two moves, whether its
    // table was built or loaded.
    const CrossState start = play(orderedState(Puzzle::ColourGroups), {1, 2});

    writeFile("not-a-directory", "");
    setenv("XDG_CACHE_HOME", (directory.path / "not-a-directory").c_str(), 1);
    std::ostringstream unwritable;
    // Failing to store the table must not stop the solving: it is built and used in memory.
    EXPECT_EQ(StandardSolvers(unwritable).solve(start, true).size(), 2u);
    EXPECT_EQ(unwritable.str().find("solo la primera vez"), std::string::npos) << unwritable.str();
    EXPECT_NE(unwritable.str().find("preparando la tabla colores; no se puede guardar en "), std::string::npos) << unwritable.str();
    const std::string note = unwritable.str();
    EXPECT_EQ(std::count(note.begin(), note.end(), '\n'), 1) << note;

    const std::filesystem::path cache = directory.path / "cache";
    std::filesystem::create_directories(cache / "kova");
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a loader
    // that did not look at the file type would hang.
    ASSERT_EQ(mkfifo((cache / "kova" / "colores.tbl").c_str(), 0600), 0);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    std::ostringstream replaced;
    // The callback keeps a reference to this list, so it is declared before the solvers that call
    // it.
    std::vector<int> levels;
    StandardSolvers reporting(replaced, [&](const std::string& table, int level) {
        EXPECT_EQ(table, "colores");
        levels.push_back(level);
    });
    EXPECT_EQ(reporting.solve(start, true).size(), 2u);
    // The build reports each of its levels, up to the largest distance.
    EXPECT_EQ(levels.size(), 32u);
    // The census has 33 distances, 0 to 32; 32 reports with 32 as the last fit levels 1 to 32.
    EXPECT_EQ(levels.back(), 32);
    EXPECT_NE(replaced.str().find("colores.tbl est\u00e1 da\u00f1ada; se prepara de nuevo"), std::string::npos) << replaced.str();
    EXPECT_TRUE(std::filesystem::is_regular_file(cache / "kova" / "colores.tbl"));
    // This depends on the run before it, which stored the table. Silence shows that the table was
    // loaded and not built again.
    std::ostringstream loaded;
    EXPECT_EQ(StandardSolvers(loaded).solve(start, true).size(), 2u);
    EXPECT_EQ(loaded.str(), "");

    // Without a cache directory the note says what is wrong with each variable: a relative
    // $HOME is not one that is missing.
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome ? savedHome : "";
    // $HOME is only consulted when this is not set.
    unsetenv("XDG_CACHE_HOME");
    const struct {
        const char* home;
        const char* reason;
    } homes[] = {
        {"relative/home", "$XDG_CACHE_HOME sin definir y $HOME no es una ruta absoluta (\u00abrelative/home\u00bb))"},
        {nullptr, "$XDG_CACHE_HOME y $HOME sin definir)"},
    };
    for (const auto& c : homes) {
        // A null entry stands for an unset variable, which setenv cannot express.
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        std::ostringstream homeless;
        EXPECT_EQ(StandardSolvers(homeless).solve(start, true).size(), 2u);
        EXPECT_NE(homeless.str().find(std::string("no se puede guardar (no se conoce ninguna carpeta para guardarla: ") + c.reason),
                  std::string::npos)
            << homeless.str();
    }
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");

    // A variable that was not set is removed again, not left empty, so later tests see the same
    // environment.
    if (saved) {
        setenv("XDG_CACHE_HOME", previous.c_str(), 1);
    } else {
        unsetenv("XDG_CACHE_HOME");
    }
}

// A long kova.txt is read record by record to its end.
TEST(KovaSolveCommand, TenThousandRecords) {
    std::string file;
    for (int i = 0; i < 10000; ++i) file += recordText(std::to_string(i), kExampleRows, {"x+", "y+"});
    // The added byte is the DOS end-of-file mark; after the last record it must be neither a fault
    // nor the start of another record.
    const CommandRun result = run({"--file", "-"}, file + "\x1a");
    EXPECT_EQ(result.status, 0) << result.err.substr(0, 200);
    // The records hold the same position, yet each one is solved by its own call.
    EXPECT_EQ(result.solves, 10000);
    // Records take 34 lines, so the last starts at 9999 x 34 + 1 = 339967. Its comment is 9999
    // because the loop counts from 0 and the report from 1.
    EXPECT_NE(result.out.find("Registro 10000 (l\u00ednea 339967): Operador:9999\n"), std::string::npos);
}
