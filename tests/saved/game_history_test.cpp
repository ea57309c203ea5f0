/*
 * Pins down the text form of the game history and the figures worked out from it. A game is
 * written as a CSV line and read back, with damaged lines reported by number. The games read then
 * go to the statistics code, whose result is checked as JSON, as a table and through the command.
 * Games are compared whole and output mostly to the byte, so a change of wording, order or
 * rounding shows here. The day counted as today is passed in, which keeps the streaks the same
 * whenever the tests run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/statistics_command.h"
#include "language/language.h"
#include "saved/game_history.h"
#include "saved/game_statistics.h"

namespace kova {

namespace {

using namespace std::chrono;

// Opened as binary so that line ends reach the reader as they are in the file. A file that cannot
// be opened gives an empty string, not an error, and the checks on its contents then fail.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(KOVA_TEST_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixture's figures hold for this day: its last run of the day's deals reaches up to it, so
// moving the date changes the streaks.
const sys_days kToday = sys_days(year(2027) / 1 / 4);

// Leaves the puzzle and the hints at their defaults, which the first expected line shows to be
// NUMEROS and 0. The moves exceed the optimum by 27 - 12 = 15, as a solved game needs: fewer moves
// than the optimum would make its line a damaged one.
PlayedGame aGame() {
    PlayedGame game;
    game.ended = kToday + hours(16) + minutes(25) + seconds(5);
    game.code = "3MYG-54JA";
    game.origin = DealOrigin::Day;
    game.optimum = 12;
    game.moves = 27;
    game.milliseconds = 83410;
    game.solved = true;
    return game;
}

TEST(GameHistory, ALineIsWrittenAsTheHeaderSaysAndReadBack) {
    PlayedGame game = aGame();
    EXPECT_EQ(historyLine(game), "2027-01-04T16:25:05Z,NUMEROS,3MYG-54JA,dia,12,27,83410,0,si\r\n");
    PlayedGame left = game;
    left.puzzle = Puzzle::ColourGroups;
    // The code changes along with the puzzle, because a line is refused when the two do not go
    // together: the damaged lines below include this first code under COLORES.
    left.code = "5M73-KD7F";
    left.origin = DealOrigin::Distance;
    // An unknown optimum is written as an empty field, hence the two commas in a row after
    // distancia. It must come back as no value, not as 0, for the games to compare equal below.
    left.optimum.reset();
    left.hints = 3;
    left.solved = false;
    EXPECT_EQ(historyLine(left), "2027-01-04T16:25:05Z,COLORES,5M73-KD7F,distancia,,27,83410,3,no\r\n");
    const std::vector<PlayedGame> games = {game, left};
    const std::string text = historyText(games);
    EXPECT_TRUE(text.starts_with("fecha,juego,partida,origen,minimo,movimientos,tiempo_ms,pistas,resuelta\r\n"));
    const HistoryReading reading = readHistory(text);
    EXPECT_EQ(reading.games, games);
    EXPECT_TRUE(reading.damagedLines.empty());
    // As a spreadsheet may save it: quoted fields, LF line ends, a byte order mark, no header.
    const HistoryReading edited =
        readHistory("\xEF\xBB\xBF\"2027-01-04T16:25:05Z\",\"NUMEROS\",\"3MYG-54JA\",dia,\"12\",27,83410,0,\"si\"\n\n");
    EXPECT_EQ(edited.games, std::vector<PlayedGame>{game});
    // The text ends in two line feeds, and the blank line between them is neither a game nor
    // damage.
    EXPECT_TRUE(edited.damagedLines.empty());

    // The first argument is the last character already in the history. With none, the header goes
    // in first; after a line feed, the line goes in as it is; after anything else, such as the 9
    // of a line cut short, a line end comes first so that the new line does not join the broken
    // one.
    EXPECT_EQ(textToAppend(std::nullopt, "x\r\n"), std::string(kHistoryHeader) + "\r\nx\r\n");
    EXPECT_EQ(textToAppend('\n', "x\r\n"), "x\r\n");
    EXPECT_EQ(textToAppend('9', "x\r\n"), "\r\nx\r\n");
}

// Any line that is not one game as the history writes it is skipped and counted, and the
// lines around it count as ever.
TEST(GameHistory, ADamagedLineIsSkippedAndCounted) {
    const std::string good = "2027-01-04T16:25:05Z,NUMEROS,3MYG-54JA,dia,12,27,83410,0,si";
    // Builds the good line with one field replaced, counting fields from 0 (the date) to 8 (solved
    // or not). Splitting at plain commas is enough because the good line has no quotes.
    const auto with = [&good](std::size_t field, const std::string& value) {
        std::vector<std::string> fields;
        for (std::size_t at = 0, end; at <= good.size(); at = end + 1) {
            // The last field has no comma after it, so find gives npos and min brings it back to
            // the end of the line. The next start is then size + 1, which ends the loop.
            end = std::min(good.find(',', at), good.size());
            fields.push_back(good.substr(at, end - at));
        }
        fields[field] = value;
        std::string line;
        for (const std::string& f : fields) line += (line.empty() ? "" : ",") + f;
        return line;
    };
    // The first case stops after 40 characters, at the d of dia, so it has too few fields; the
    // second has one too many. The last three break the quoting: a quote never closed, a quote
    // inside a bare field, and text after a closing quote.
    const std::vector<std::string> damaged = {
        good.substr(0, 40),
        good + ",x",
        "fecha,juego",
        with(0, "2027-01-04 16:25:05Z"),
        with(0, "2027-02-30T16:25:05Z"),
        with(0, "2027-01-04T24:00:00Z"),
        with(0, "2027-01-04T16:25:05"),
        with(0, "2027-01-04T16:25:05.5Z"),
        with(1, "ESTUDIO"),
        with(1, "numeros"),
        with(1, "COLORES"),
        with(2, "3MYG-54JB"),
        with(2, "3myg-54ja"),
        with(2, "3MYG54JA"),
        with(3, "random"),
        with(3, ""),
        with(4, "45"),
        with(4, "-1"),
        with(4, "012"),
        with(4, "28"),  // 28: more moves than 27 solved in
        with(5, ""),
        with(5, "+27"),
        with(5, "2 7"),
        with(5, "99999999999"),
        with(6, "83.4"),
        with(7, "-1"),
        with(8, "sí"),
        with(8, "yes"),
        with(8, ""),
        "\"2027-01-04T16:25:05Z,NUMEROS,3MYG-54JA,dia,12,27,83410,0,si",
        "2027-01-04T16:25:05Z,NUM\"EROS,3MYG-54JA,dia,12,27,83410,0,si",
        "\"2027-01-04T16:25:05Z\"x,NUMEROS,3MYG-54JA,dia,12,27,83410,0,si",
    };
    for (const std::string& line : damaged) {
        // The damaged line between two good ones.
        std::string text(kHistoryHeader);
        // The c_str calls make all the parts const char*, which the braced list needs to have one
        // element type. The last line ends in a bare line feed, so both kinds of line end are
        // mixed in one text.
        for (const std::string_view part : {"\r\n", good.c_str(), "\r\n", line.c_str(), "\r\n", good.c_str(), "\n"})
            text += part;
        const HistoryReading reading = readHistory(text);
        EXPECT_EQ(reading.games.size(), 2u) << line;
        EXPECT_EQ(reading.damagedLines, std::vector<long long>{3}) << line;
    }
}

// The hand-made history of tests/saved/fixtures/historial.csv, read on 2027-01-04: shuffled
// deals' averages of 5 and of 12 without their best and worst, a game with hints and a deal
// solved as dealt left out, the day's deals solved in runs of four days, two (one of them
// ended after midnight) and three up to today, a day's line of another day's deal, two
// damaged lines.
TEST(GameStatistics, TheFixturesFiguresAreThoseWorkedOutByHand) {
    const HistoryReading reading = readHistory(readFixture("historial.csv"));
    EXPECT_EQ(reading.damagedLines, (std::vector<long long>{24, 31}));
    const Statistics statistics = statisticsOf(reading.games, std::nullopt, kToday);
    // The figures of a ranking without a solved game: null, not 0, since an excess of 0 is a real
    // result.
    const std::string none =
        R"("exceso_medio": null, "exceso_mejor": null, "tiempo_mejor_ms": null, "media5_ms": null, "media12_ms": null, "media5_exceso": null, "media12_exceso": null)";
    // The averages drop two games, so 5 leave 3 and 12 leave 10: an excess of 8 moves over 3 games
    // gives 2.67, and 27 over 10 gives 2.7. Rankings with too few games have null there. Streaks
    // belong to the day's deals alone; elsewhere they are null, while a day's ranking without
    // games has 0.
    EXPECT_EQ(statisticsJson(statistics),
              "{\n"
              "  \"NUMEROS\": {\n"
              "    \"azar\": {\"jugadas\": 14, \"resueltas\": 13, \"exceso_medio\": 3.08, \"exceso_mejor\": 0, "
              "\"tiempo_mejor_ms\": 45500, \"media5_ms\": 76300, \"media12_ms\": 75680, \"media5_exceso\": 2.67, "
              "\"media12_exceso\": 2.7, \"racha\": null, \"racha_mayor\": null},\n"
              "    \"distancia 12\": {\"jugadas\": 2, \"resueltas\": 2, \"exceso_medio\": 2, \"exceso_mejor\": 2, "
              "\"tiempo_mejor_ms\": 40000, \"media5_ms\": null, \"media12_ms\": null, \"media5_exceso\": null, "
              "\"media12_exceso\": null, \"racha\": null, \"racha_mayor\": null},\n"
              "    \"codigo\": {\"jugadas\": 1, \"resueltas\": 1, \"exceso_medio\": 3, \"exceso_mejor\": 3, "
              "\"tiempo_mejor_ms\": 45000, \"media5_ms\": null, \"media12_ms\": null, \"media5_exceso\": null, "
              "\"media12_exceso\": null, \"racha\": null, \"racha_mayor\": null},\n"
              "    \"dia\": {\"jugadas\": 11, \"resueltas\": 10, \"exceso_medio\": 2.11, \"exceso_mejor\": 0, "
              "\"tiempo_mejor_ms\": 50000, \"media5_ms\": 64000, \"media12_ms\": null, \"media5_exceso\": 1.33, "
              "\"media12_exceso\": null, \"racha\": 3, \"racha_mayor\": 4}\n"
              "  },\n"
              "  \"COLORES\": {\n"
              "    \"azar\": {\"jugadas\": 1, \"resueltas\": 1, \"exceso_medio\": 3, \"exceso_mejor\": 3, "
              "\"tiempo_mejor_ms\": 33300, \"media5_ms\": null, \"media12_ms\": null, \"media5_exceso\": null, "
              "\"media12_exceso\": null, \"racha\": null, \"racha_mayor\": null},\n"
              "    \"codigo\": {\"jugadas\": 0, \"resueltas\": 0, " +
                  none +
                  ", \"racha\": null, \"racha_mayor\": null},\n"
                  "    \"dia\": {\"jugadas\": 0, \"resueltas\": 0, " +
                  none +
                  ", \"racha\": 0, \"racha_mayor\": 0}\n"
                  "  }\n"
                  "}\n");

    // The streak ends yesterday two days on, and is broken the day after.
    EXPECT_EQ(figuresOf(reading.games, Puzzle::Numbers, {DealOrigin::Day, 0}, std::nullopt, kToday + days(1)).streak,
              3);
    // On the 5th, that day's deal can still be solved, so the run up to the 4th stands. On the
    // 6th, the 5th has gone by without one.
    EXPECT_EQ(figuresOf(reading.games, Puzzle::Numbers, {DealOrigin::Day, 0}, std::nullopt, kToday + days(2)).streak,
              0);
    // 1.3.0's results count among the shuffled deals': games solved, and bests in whole seconds.
    ScoreBook earlier;
    // Three games solved, a best excess of 0 and a best time of 40 s.
    earlier.numbers = {3, 0, 40};
    const RankingFigures withEarlier = figuresOf(reading.games, Puzzle::Numbers, {}, earlier, kToday);
    // 14 + 3 played, and below 13 + 3 solved. The best time is the lower of 45500 ms and 40 s,
    // that is 40000. The average of 5 stays at 76300, since the earlier results hold no single
    // games to average.
    EXPECT_EQ(withEarlier.played, 17);
    EXPECT_EQ(withEarlier.solved, 16);
    EXPECT_EQ(withEarlier.bestExcess, 0);
    EXPECT_EQ(withEarlier.bestMilliseconds, 40000);
    EXPECT_EQ(withEarlier.mean5Milliseconds, 76300);
}

TEST(GameStatistics, TheTableGivesTheSameFiguresInTheLanguageInForce) {
    const Statistics statistics = statisticsOf(readHistory(readFixture("historial.csv")).games, std::nullopt, kToday);
    // Excesses are rounded to one decimal (3.08 to 3.1) but times are cut to tenths: 75680 ms is
    // 1:15.6. Columns are padded by characters, not bytes, or the í of mínimo would shift its
    // rows. Rankings without games get no column, so COLORES has just one.
    EXPECT_EQ(statisticsTable(statistics),
              "NUMEROS                         al azar    a 12  con código  del día\n"
              "jugadas                              14       2           1       11\n"
              "resueltas                            13       2           1       10\n"
              "sobre el mínimo, media              3.1     2.0         3.0      2.1\n"
              "sobre el mínimo, mejor                0       2           3        0\n"
              "tiempo mejor                     0:45.5  0:40.0      0:45.0   0:50.0\n"
              "media de 5, tiempo               1:16.3       -           -   1:04.0\n"
              "media de 12, tiempo              1:15.6       -           -        -\n"
              "media de 5, sobre el mínimo         2.7       -           -      1.3\n"
              "media de 12, sobre el mínimo        2.7       -           -        -\n"
              "racha                                 -       -           -        3\n"
              "racha mayor                           -       -           -        4\n"
              "\n"
              "COLORES                         al azar\n"
              "jugadas                               1\n"
              "resueltas                             1\n"
              "sobre el mínimo, media              3.0\n"
              "sobre el mínimo, mejor                3\n"
              "tiempo mejor                     0:33.3\n"
              "media de 5, tiempo                    -\n"
              "media de 12, tiempo                   -\n"
              "media de 5, sobre el mínimo           -\n"
              "media de 12, sobre el mínimo          -\n");
    setLanguage(Language::English);
    const std::string english = statisticsTable(statistics);
    // The language is shared by the whole program, so it is put back before the check; the tests
    // that follow expect Spanish.
    setLanguage(Language::Spanish);
    EXPECT_TRUE(
        english.starts_with("NUMBERS                            at random   at 12  of a code  of the day\n"
                            "played                                    14       2          1          11\n"))
        << english;
    // 3,723,456 ms is 1 h, 2 min, 3 s and 456 ms, of which the last 56 are dropped.
    EXPECT_EQ(tenthsText(3'723'456), "1:02:03.4");
}

// --estadisticas: the table, the history itself as CSV (its sound lines only) or JSON, with
// the damaged lines said on standard error; a history that cannot be read is a failure.
TEST(GameStatistics, TheCommandWritesWhatItWasAskedAndSaysWhatDidNotCount) {
    // A missing history and an unreadable one both read as nullopt; unreadable() is what tells
    // them apart.
    struct Fixture final : HistoryStore {
        std::optional<std::string> text;
        bool failReads = false;
        std::optional<std::string> read() override { return failReads ? std::nullopt : text; }
        bool unreadable() const override { return failReads; }
        bool append(std::string_view) override { return false; }
    } store;
    store.text = readFixture("historial.csv");
    // The clock stands at 20:00 on the fixture's day, which gives the streak of 3 expected below.
    // The store is changed later under the same keeper, so the outputs must follow what the store
    // holds at that moment.
    HistoryKeeper history(store, nullptr, [] { return sys_seconds(kToday + hours(20)); });
    const StatisticsOutput csv = statisticsOutput(history, StatisticsFormat::Csv);
    EXPECT_EQ(csv.text, historyText(readHistory(*store.text).games));
    EXPECT_EQ(csv.messages, "kova: 2 líneas del historial están dañadas y no cuentan (la primera, la 24)\n");
    // Damaged lines bring a message but are not a failure.
    EXPECT_FALSE(csv.failed);
    const StatisticsOutput json = statisticsOutput(history, StatisticsFormat::Json);
    EXPECT_TRUE(json.text.find("\"racha\": 3, \"racha_mayor\": 4") != std::string::npos) << json.text;
    EXPECT_TRUE(statisticsOutput(history, StatisticsFormat::Table).text.starts_with("NUMEROS"));

    // No history yet is an ordinary state: no message, a sentence for each puzzle in the table,
    // and a CSV of the header alone.
    store.text.reset();
    const StatisticsOutput empty = statisticsOutput(history, StatisticsFormat::Table);
    EXPECT_EQ(empty.text, "NUMEROS: ninguna partida todavía.\n\nCOLORES: ninguna partida todavía.\n");
    EXPECT_EQ(empty.messages, "");
    EXPECT_EQ(statisticsOutput(history, StatisticsFormat::Csv).text, std::string(kHistoryHeader) + "\r\n");
    store.failReads = true;
    const StatisticsOutput unreadable = statisticsOutput(history, StatisticsFormat::Json);
    EXPECT_TRUE(unreadable.failed);
    EXPECT_EQ(unreadable.messages, "kova: no se puede leer el historial (historial.csv)\n");
}

}  // namespace

}  // namespace kova
