#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/board.h"
#include "saved/record_text.h"

namespace kova {

// One operator record of a kova.txt file as read and checked: its number (1 for the
// first record), its first line, the comment (code page 437 bytes), the number of its
// moves (replayed as they are read, not kept) and the final position with its offsets. A
// record that is malformed or whose moves do not lead to its final picture has `error`
// set, with `errorLine` the line where the fault was found.
struct RecordEntry {
    int number = 0;
    std::size_t firstLine = 0;
    std::string comment;
    std::size_t moveCount = 0;
    Board finalBoard{};
    BarOffsets finalOffsets;
    std::size_t errorLine = 0;
    std::string error;
};

// Reads the records of a kova.txt file one after the other, holding only the record at
// hand. A damaged record is reported and reading goes on at the next line that opens a
// record (the rule, then "Operador:"); blank lines between records are skipped, any other
// text there counts as a damaged record. Lines may end with CR LF or LF alone, and the
// end-of-file mark rule ends the text; a text saved as UTF-8 is read as its code page 437
// equal.
class RecordFileReader {
public:
    explicit RecordFileReader(ByteSource& source) : text_(source) {}

    // The next record into `entry`; false once there is none, or when the reading had to
    // stop (see stopped()).
    bool next(RecordEntry& entry);
    // Why the reading stopped before the end of the file, empty when it did not: a line
    // too long for a record file or a read error; stopLine() is the line concerned.
    const std::string& stopped() const { return stopped_; }
    std::size_t stopLine() const { return stopLine_; }
    // A read error's errno, 0 for any other stop.
    int readError() const { return text_.errorNumber(); }

private:
    struct Line {
        std::size_t number;
        std::string text;
    };

    // The line `ahead` lines after the current one, or nullptr past the end of the text.
    const std::string* peek(std::size_t ahead);
    std::size_t currentLineNumber();
    void advance();
    void skipToNextRecord();
    void readRecord(RecordEntry& entry);

    RecordTextReader text_;
    // The lines read ahead: a ring of three, reused so that reading allocates nothing.
    std::array<Line, 3> pending_;
    std::size_t first_ = 0;
    std::size_t pendingCount_ = 0;
    bool textDone_ = false;
    std::size_t lastLine_ = 0;  // the number of the last line read from the text
    int count_ = 0;
    std::string stopped_;
    std::size_t stopLine_ = 0;
};

// Every record of a kova.txt file held in memory, in order (for tests and small files).
std::vector<RecordEntry> readRecordFile(std::string_view bytes);

// Bytes held in memory as a ByteSource.
class TextBytes : public ByteSource {
public:
    explicit TextBytes(std::string_view bytes) : bytes_(bytes) {}
    ByteRead read(char* buffer, std::size_t size) override;

private:
    std::string_view bytes_;
};

}  // namespace kova
