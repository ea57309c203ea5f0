/*
 * Feeds whole files to readRecordFile and checks the entry it returns for each record or stretch
 * of damage. Most inputs are built by record_fixture, line by line and apart from the game's
 * writer, so the expected line numbers can be counted by hand; the last test uses
 * buildOperatorRecord to check that writer and reader agree. A sound entry has an empty error,
 * while a damaged one carries a message and the line of the fault, counted from the start of the
 * file.
 */
#include <gtest/gtest.h>

#include <random>

#include "puzzle/layouts.h"
#include "puzzle/piece_styles.h"
#include "saved/record_fixture.h"
#include "saved/record_format.h"
#include "saved/record_reader.h"

using namespace kova;
using namespace kova::record_fixture;

TEST(RecordReader, TwoSoundRecordsAndOneDamaged) {
    const std::vector<RecordEntry> entries = readRecordFile(threeRecords());
    ASSERT_EQ(entries.size(), 3u);

    EXPECT_EQ(entries[0].error, "");
    EXPECT_EQ(entries[0].number, 1);
    EXPECT_EQ(entries[0].firstLine, 1);
    // The comment keeps its raw code page 437 byte; no conversion is made here.
    EXPECT_EQ(entries[0].comment, "giro peque\xa4o");
    EXPECT_EQ(entries[0].moveCount, 2u);

    EXPECT_EQ(entries[1].number, 2);
    EXPECT_EQ(entries[1].errorLine, 35 + 31);
    EXPECT_NE(entries[1].error.find("movimiento desconocido \u00abz+\u00bb"), std::string::npos) << entries[1].error;

    EXPECT_EQ(entries[2].error, "");
    EXPECT_EQ(entries[2].number, 3);
    EXPECT_EQ(entries[2].firstLine, 69);
    EXPECT_EQ(entries[2].comment, "");
    // All six moves are counted as written, not the two of the shortest equal sequence.
    EXPECT_EQ(entries[2].moveCount, 6u);
}

TEST(RecordReader, DamagedRecordsNameTheirLineAndFault) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int errorLine;
        const char* message;
    };
    auto sound = [] { return recordLines("ok", kExampleRows, {"x+", "y+"}); };
    auto edited = [&](int line, const std::string& text) {
        auto lines = sound();
        lines[static_cast<std::size_t>(line - 1)] = text;
        return lines;
    };
    auto without = [&](int line) {
        auto lines = sound();
        lines.erase(lines.begin() + (line - 1));
        return lines;
    };
    // When the file itself ends too early, the error is placed on the last line present, so it
    // equals count.
    auto cut = [&](std::size_t count) {
        auto lines = sound();
        lines.resize(count);
        return lines;
    };
    auto offArms = sound();
    offArms[17] = "####### 01    #######";
    offArms[21] = "#######    02 #######";
    const Case cases[] = {
        {"illegal move", recordLines("ok", kExampleRows, {"x+", "x+"}), 32, "\u00abx+\u00bb no est\u00e1 permitido"},
        {"moves that end elsewhere", recordLines("ok", kLeftDownRows, {"x+", "y+"}), 18, "no llevan a la POSICION FINAL"},
        {"label twice in the picture", edited(21, "#       11 12 09 09 #"), 21, "POSICION FINAL: la pieza 09 aparece"},
        {"picture off the arms", offArms, 18, "POSICION FINAL: las piezas de las columnas 3 y 4 no forman el brazo vertical"},
        {"caption misspelt", edited(14, "POSICION INICIAL:"), 14, "se esperaba \u00abPOSICION INICIAL\u00bb"},
        {"start picture changed", edited(8, "#    03 04 06 05    #"), 8, "se esperaba"},
        {"EJE missing", without(30), 30, "se esperaba \u00abEJE\u00bb y hay \u00abx+\u00bb"},
        {"empty line before the rule missing", without(33), 33, "falta la l\u00ednea vac\u00eda"},
        {"closing rule missing", cut(33), 33, "sin la l\u00ednea de guiones"},
        {"file cut in the picture", cut(20), 20, "termina en mitad del registro"},
        {"file cut in the moves", cut(31), 31, "termina en mitad de la lista"},
        // Bytes from the file are shown as their code page 437 glyphs, never as control codes.
        {"escape byte in a move", recordLines("ok", kExampleRows, {"x+", "\x1b[2J"}), 32, "desconocido \u00ab\u2190[2J\u00bb"},
        {"text instead of a record", {"hola"}, 1, "se esperaba el comienzo de un registro"},
    };
    for (const Case& c : cases) {
        const std::vector<RecordEntry> entries = readRecordFile(fileText(c.lines));
        // One entry per file also shows that the lines left over after a fault do not produce
        // entries of their own.
        ASSERT_EQ(entries.size(), 1u) << c.what;
        EXPECT_EQ(entries[0].errorLine, c.errorLine) << c.what << ": " << entries[0].error;
        EXPECT_NE(entries[0].error.find(c.message), std::string::npos) << c.what << ": " << entries[0].error;
    }
}

// After a fault reading goes on at the next record, whatever the damaged one left behind.
TEST(RecordReader, ReadingResumesAtTheNextRecord) {
    auto truncated = recordLines("cortado", kExampleRows, {"x+", "y+"});
    truncated.resize(25);
    const std::string text = fileText({"basura", ""}) + fileText(truncated) + recordText("bien", kExampleRows, {"x+", "y+"});
    const std::vector<RecordEntry> entries = readRecordFile(text);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].errorLine, 1);
    EXPECT_EQ(entries[1].firstLine, 3);
    // With another record following, the fault is placed on the line that interrupts, 28, which is
    // also the first line of the next entry.
    EXPECT_EQ(entries[1].errorLine, 3 + 25);
    EXPECT_EQ(entries[2].error, "");
    EXPECT_EQ(entries[2].firstLine, 28);
    EXPECT_EQ(entries[2].comment, "bien");
}

TEST(RecordReader, LineFeedsAloneAndTheEndOfFileMark) {
    const auto lines = recordLines("lf", kExampleRows, {"x+", "y+"});
    // Covers bare LF, a mark at the end, text after the mark, which must be ignored, and two marks
    // in a row.
    for (const std::string& text : {fileText(lines, "\n"), fileText(lines) + "\x1a", fileText(lines) + "\x1a" "resto\r\n",
                                    fileText(lines, "\n") + "\x1a\x1a"}) {
        const std::vector<RecordEntry> entries = readRecordFile(text);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].error, "");
        EXPECT_EQ(entries[0].moveCount, 2u);
    }
    EXPECT_TRUE(readRecordFile("").empty());
    // Empty lines before the mark are no damage, so they give no entry.
    EXPECT_TRUE(readRecordFile("\r\n\r\n\x1a").empty());
}

// Records written by the game's writer (the record format's) read back with their moves and positions.
TEST(RecordReader, ReadsWhatTheStudyModeWrites) {
    std::mt19937 random(17);
    std::string file;
    std::vector<std::vector<std::string_view>> sequences;
    std::vector<std::pair<Board, BarOffsets>> positions;
    constexpr std::string_view kOperators[] = {kMoveLeft, kMoveRight, kMoveUp, kMoveDown};
    // Length 0 covers a record without moves, whose final picture is the ordered cross.
    for (int length : {0, 1, 7, 30}) {
        Board board = boardFromGrid(layoutsOf(Puzzle::Numbers).start);
        BarOffsets offsets;
        std::vector<std::string_view> operators;
        while (static_cast<int>(operators.size()) < length) {
            const std::string_view op = kOperators[random() % 4];
            // A move that is not allowed is drawn again without being counted, so each sequence
            // reaches its exact length and contains legal moves only.
            if (!isMoveAllowed(op, offsets)) continue;
            applyMove(board, offsets, op);
            operators.push_back(op);
        }
        file += buildOperatorRecord("prueba \x82", board, kPieceStyles.fileLabels, operators);
        sequences.push_back(operators);
        positions.emplace_back(board, offsets);
    }
    const std::vector<RecordEntry> entries = readRecordFile(file + "\x1a");
    ASSERT_EQ(entries.size(), sequences.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].error, "") << i;
        EXPECT_EQ(entries[i].comment, "prueba \x82");
        EXPECT_EQ(entries[i].moveCount, sequences[i].size());
        EXPECT_EQ(entries[i].finalBoard, positions[i].first);
        // The writer is given the board but not the offsets, so the reader has to work them out
        // from what the record does contain.
        EXPECT_EQ(entries[i].finalOffsets, positions[i].second);
    }
}
