/*
 * Checks the record format on the ordered cross moved by "x+" and "y+", then the reader that turns
 * a byte stream into lines. A board is drawn as picture rows, the rows are read back into cells,
 * and the head lines must stand at the indexes the format's constants give. The end mark rule is
 * tested first on whole strings; splitWhole then uses it to work out the lines that
 * RecordTextReader must deliver from the small chunks of TextSource.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/layouts.h"
#include "puzzle/piece_styles.h"
#include "saved/record_format.h"
#include "saved/record_text.h"

namespace kova {

namespace {

// The position of the format's worked example: "x+" then "y+" from the ordered cross.
Board workedExample() {
    // The same offsets go through both moves, since applyMove updates them along with the board.
    // "x+" slides the horizontal band right, putting 03 04 in columns 3 and 4; "y+" then lifts
    // those columns, so row 2 shows 03 04. In the other order row 2 would show 04 05.
    Board board = boardFromGrid(layoutsOf(Puzzle::Numbers).start);
    BarOffsets offsets;
    applyMove(board, offsets, "x+");
    applyMove(board, offsets, "y+");
    return board;
}

TEST(RecordFormat, PictureRowsReadBackAsTheirCells) {
    const Board board = workedExample();
    const auto rows = pictureRows(board, kPieceStyles.fileLabels);
    EXPECT_EQ(rows[2], "#       07 08 05 06 #");
    EXPECT_EQ(rows[5], "#######       #######");
    for (int row = 1; row <= 6; ++row) {
        const PictureRowRead read = readPictureRow(rows[static_cast<std::size_t>(row - 1)], row, kPieceStyles.fileLabels);
        ASSERT_EQ(read.fault, PictureRowRead::Fault::None) << row;
        for (int col = 1; col <= 6; ++col) {
            // Where the picture has no label, as in the corner at row 1, column 1, the cell must
            // read as 0 whatever the board holds there.
            const bool shown = pictureLabelColumn(row, col) >= 0;
            EXPECT_EQ(read.cells[static_cast<std::size_t>(col)], shown ? board[row][col] : 0) << row << "," << col;
        }
        EXPECT_EQ(pictureRowPattern(row).size(), kPictureFrame.size());
    }
}

TEST(RecordFormat, PictureRowFaults) {
    const FileLabels& labels = kPieceStyles.fileLabels;
    // One space short before the last wall: 20 characters where a full row has 21.
    EXPECT_EQ(readPictureRow("#    03 04 05 06   #", 3, labels).fault, PictureRowRead::Fault::Shape);
    EXPECT_EQ(readPictureRow("######= 01 02 #######", 2, labels).fault, PictureRowRead::Fault::Shape);
    // A row of the horizontal band is not one of the vertical band's.
    EXPECT_EQ(readPictureRow("#    03 04 05 06    #", 2, labels).fault, PictureRowRead::Fault::Shape);
    // The shape is right here, so reading gets as far as the labels: 03 stands in column 2 and the
    // unknown 13 in column 3.
    const PictureRowRead unknown = readPictureRow("#    03 13 05 06    #", 4, labels);
    EXPECT_EQ(unknown.fault, PictureRowRead::Fault::UnknownLabel);
    EXPECT_EQ(unknown.faultColumn, 3);
    EXPECT_EQ(unknown.faultLabel, "13");
}

TEST(RecordFormat, HeadLinesStandWhereTheRecordSaysAndTheRecordEndsThem) {
    const Board board = workedExample();
    const std::vector<std::string> head = recordHeadLines("giro", board, kPieceStyles.fileLabels);
    // The line constants are indexes from 0, so the size of the head equals the index of the first
    // move. The assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(head.size(), kFirstMoveLine);
    EXPECT_EQ(head[kCommentLine], "Operador:giro");
    EXPECT_TRUE(opensRecord(head[0], head[kCommentLine]));
    EXPECT_FALSE(opensRecord(head[0], "Operado"));
    const auto rows = pictureRows(board, kPieceStyles.fileLabels);
    for (std::size_t i = 0; i < kPictureRowCount; ++i) EXPECT_EQ(head[kFinalPictureRowsLine + i], rows[i]);
    EXPECT_EQ(head[kFinalPictureRowsLine - 1], kPictureFrame);
    EXPECT_EQ(head[kFinalPictureRowsLine + kPictureRowCount], kPictureFrame);
    EXPECT_EQ(head[kFirstMoveLine - 1], kAxisHeading);

    std::string expected;
    for (const std::string& line : head) expected += line + "\r\n";
    // After the last move come an empty line and the closing rule, each with its own CR LF.
    expected += "x+\r\ny+\r\n\r\n" + std::string(kRecordRule) + "\r\n";
    EXPECT_EQ(buildOperatorRecord("giro", board, kPieceStyles.fileLabels, {"x+", "y+"}), expected);
}

std::string dots(std::size_t count) { return std::string(count, '.'); }

TEST(RecordFormat, EndOfFileMarkRule) {
    // Only a mark among the last 128 bytes counts, and the first of those wins; without one the
    // next record starts at the end. With 127 dots after it, the mark at 100 is the first byte of
    // the window; with 128 dots the window starts at 101 and the result is the full size, 229.
    const struct {
        const char* name;
        std::string bytes;
        std::size_t start;
    } cases[] = {
        {"empty", "", 0},
        {"no mark", "old\r\n", 5},
        {"mark at the end", "old\r\n\x1A", 5},
        {"first of two marks", "old\x1Ajunk\x1Amore", 3},
        {"mark first in the window", dots(100) + "\x1A" + dots(127), 100},
        {"mark just outside the window", dots(100) + "\x1A" + dots(128), 229},
        {"outside and inside", "\x1A" + dots(150) + "\x1A" + dots(5), 151},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextRecordStart(c.bytes), c.start) << c.name;
        // The last 128 bytes alone give the same place, counted from where they start.
        const std::size_t tailStart = c.bytes.size() > kEndMarkWindow ? c.bytes.size() - kEndMarkWindow : 0;
        // A tail that starts after the beginning gives a position relative to itself, so tailStart
        // is added back: for 157 bytes the tail starts at 29, and the mark is found at 122 in it,
        // 151 in the whole.
        EXPECT_EQ(tailStart + nextRecordStart(std::string_view(c.bytes).substr(tailStart)), c.start) << c.name;
    }
}

// A source handing out its text a few bytes at a time, or failing.
class TextSource : public ByteSource {
public:
    TextSource(std::string text, std::size_t step, int failWith = 0) : text_(std::move(text)), step_(step), failWith_(failWith) {}
    ByteRead read(char* buffer, std::size_t size) override {
        // The error comes only once all the text has been handed out. Without one, a count of 0
        // with error 0 tells the reader that the text has ended.
        if (at_ == text_.size() && failWith_) return {0, failWith_};
        const std::size_t count = std::min({size, step_, text_.size() - at_});
        text_.copy(buffer, count, at_);
        at_ += count;
        return {count, 0};
    }

private:
    std::string text_;
    std::size_t step_;
    std::size_t at_ = 0;
    int failWith_;
};

std::vector<std::string> readLines(const std::string& text, std::size_t step) {
    TextSource source(text, step);
    RecordTextReader reader(source);
    std::vector<std::string> lines;
    std::string line;
    RecordTextReader::Status status;
    while ((status = reader.next(line)) == RecordTextReader::Status::Line) lines.push_back(line);
    EXPECT_EQ(status, RecordTextReader::Status::End);
    // The end of the text must not count as a line of its own.
    EXPECT_EQ(reader.lineNumber(), lines.size());
    return lines;
}

// The lines as the whole text shows them: cut by the mark rule, split at LF, CR dropped.
std::vector<std::string> splitWhole(std::string_view text) {
    text = text.substr(0, nextRecordStart(text));
    std::vector<std::string> lines;
    while (!text.empty()) {
        // A last line without LF runs to the end of the text, and the same limit keeps
        // remove_prefix within the view.
        const std::size_t newline = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, newline);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(std::min(newline + 1, text.size()));
    }
    return lines;
}

TEST(RecordText, LinesOfAStreamAreThoseOfTheWholeText) {
    // Reading one byte at a time parts the CR from its LF, which must still end up as one line
    // break.
    EXPECT_EQ(readLines("a\r\nb\nc", 1), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(readLines("a\r\n\r\n", 100), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(readLines("x\x1Ay\r\n\x1A", 3), (std::vector<std::string>{"x"}));
    // The text has 202 bytes, so the window starts at 74 and the mark at 0 is ordinary content of
    // the line.
    EXPECT_EQ(readLines("\x1A" + dots(200) + "\n", 7), (std::vector<std::string>{"\x1A" + dots(200)}));
    // Random texts of lines, CRs and marks, read in chunks of every size.
    std::mt19937 random(5);
    // LF is listed twice to make lines short and frequent. Lengths up to 699 put marks both before
    // and inside the window.
    const std::string alphabet = "ab\r\n\n\x1A";
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const std::size_t length = random() % 700;
        for (std::size_t i = 0; i < length; ++i) text += random() % 4 ? alphabet[random() % alphabet.size()] : '.';
        const std::size_t step = 1 + random() % 300;
        EXPECT_EQ(readLines(text, step), splitWhole(text)) << round << " step " << step;
    }
}

TEST(RecordText, LongLinesAndReadErrorsEndTheReading) {
    const std::size_t limit = RecordTextReader::kMaxRecordLineBytes;
    // The second text never has a LF after "ok", so the limit must stop the reader without waiting
    // for the end of the line.
    for (const std::string& text : {"ok\n" + std::string(limit + 1, 'z') + "\nmore\n", "ok\n" + std::string(3 * limit, '\0')}) {
        TextSource source(text, 1000);
        RecordTextReader reader(source);
        std::string line;
        EXPECT_EQ(reader.next(line), RecordTextReader::Status::Line);
        EXPECT_EQ(reader.next(line), RecordTextReader::Status::LineTooLong);
        EXPECT_EQ(reader.lineNumber(), 2u);
        // The line keeps its first limit bytes and no more, even when it is reported as too long.
        EXPECT_EQ(line.size(), limit);
    }
    {
        // Exactly limit bytes are still accepted: the CR and LF do not count towards the length.
        TextSource source(std::string(limit, 'z') + "\r\n", 1000);
        RecordTextReader reader(source);
        std::string line;
        EXPECT_EQ(reader.next(line), RecordTextReader::Status::Line);
    }
    TextSource failing("first\n", 2, EISDIR);
    RecordTextReader reader(failing);
    std::string line;
    // Although "first" arrived complete, it is not delivered: with so few bytes after it, a mark
    // could still turn up in the window and the reader cannot yet settle where the text ends.
    EXPECT_EQ(reader.next(line), RecordTextReader::Status::ReadError);
    EXPECT_EQ(reader.errorNumber(), EISDIR);
}

}  // namespace

}  // namespace kova
