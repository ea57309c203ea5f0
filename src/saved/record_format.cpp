/*
 * Turns boards and move lists into the fixed text of a record, and checks single picture rows
 * against that same text. The small row helpers hold the picture's geometry, so writing, the
 * pattern and reading agree on where each label stands. buildOperatorRecord takes the lines of
 * recordHeadLines, then adds moves, closing lines and line ends. The last two functions work on
 * raw file bytes: a save first asks nextRecordStart where to cut, then passes the text before the
 * cut to lineEndBeforeRecord.
 */
#include "saved/record_format.h"

#include "puzzle/layouts.h"

namespace kova {

namespace {

// Rows 3 and 4 show columns 1 to 6, the other rows columns 3 and 4. Opening and closing text bring
// both kinds to one width: 2 + 6 * 3 + 1 = 21 and 8 + 2 * 3 + 7 = 21.
bool horizontalBand(int row) { return row == 3 || row == 4; }
int firstShownColumn(int row) { return horizontalBand(row) ? 1 : 3; }
int lastShownColumn(int row) { return horizontalBand(row) ? 6 : 4; }
std::string_view rowOpening(int row) { return horizontalBand(row) ? "# " : "####### "; }
std::string_view rowClosing(int row) { return horizontalBand(row) ? "#" : "#######"; }

// Must add exactly kPictureBlockLines lines (12), since the line positions in the header are
// computed from that.
void addPicture(std::vector<std::string>& lines, const Board& board, const FileLabels& labels, std::string_view caption) {
    lines.emplace_back(kPictureFrame);
    for (int row = 1; row <= static_cast<int>(kPictureRowCount); ++row) lines.push_back(pictureRow(board, labels, row));
    lines.emplace_back(kPictureFrame);
    lines.emplace_back();
    lines.emplace_back(caption);
    lines.emplace_back();
    lines.emplace_back();
}

void addLine(std::string& record, std::string_view line) {
    record += line;
    record += kRecordLineEnd;
}

}  // namespace

std::string pictureRow(const Board& board, const FileLabels& labels, int row) {
    std::string line(rowOpening(row));
    for (int col = firstShownColumn(row); col <= lastShownColumn(row); ++col) {
        // The cell value is the index into the labels, so it must lie in 0..12.
        line += labels[static_cast<std::size_t>(board[row][col])];
        line += ' ';
    }
    line += rowClosing(row);
    return line;
}

std::array<std::string, kPictureRowCount> pictureRows(const Board& board, const FileLabels& labels) {
    std::array<std::string, kPictureRowCount> rows;
    for (int row = 1; row <= static_cast<int>(kPictureRowCount); ++row) rows[row - 1] = pictureRow(board, labels, row);
    return rows;
}

// Each label takes three characters with its space. Cell (3, 4) starts at 2 + 3 * 3 = 11 and cell
// (1, 4) at 8 + 3 * 1 = 11, so a board column lines up across all rows.
int pictureLabelColumn(int row, int col) {
    if (col < firstShownColumn(row) || col > lastShownColumn(row)) return -1;
    return static_cast<int>(rowOpening(row).size()) + 3 * (col - firstShownColumn(row));
}

std::string pictureRowPattern(int row) {
    std::string pattern(rowOpening(row));
    for (int col = firstShownColumn(row); col <= lastShownColumn(row); ++col) pattern += "?? ";
    pattern += rowClosing(row);
    return pattern;
}

PictureRowRead readPictureRow(std::string_view text, int row, const FileLabels& labels) {
    PictureRowRead read;
    const std::string pattern = pictureRowPattern(row);
    bool shaped = text.size() == pattern.size();
    // The length test before the loop keeps text[i] in range. A '?' lets any character through;
    // the label lookup below judges it.
    for (std::size_t i = 0; shaped && i < pattern.size(); ++i) shaped = pattern[i] == '?' || pattern[i] == text[i];
    if (!shaped) {
        read.fault = PictureRowRead::Fault::Shape;
        return read;
    }
    for (int col = firstShownColumn(row); col <= lastShownColumn(row); ++col) {
        const std::string_view label = text.substr(static_cast<std::size_t>(pictureLabelColumn(row, col)), 2);
        // The index of the matching label is the cell value, the reverse of pictureRow.
        std::size_t value = 0;
        while (value < labels.size() && labels[value] != label) ++value;
        if (value == labels.size()) {
            read.fault = PictureRowRead::Fault::UnknownLabel;
            read.faultColumn = col;
            read.faultLabel = label;
            return read;
        }
        read.cells[static_cast<std::size_t>(col)] = static_cast<std::int16_t>(value);
    }
    return read;
}

// Gives 4 + 12 + 12 + 2 = 30 lines, which is kFirstMoveLine.
std::vector<std::string> recordHeadLines(std::string_view comment, const Board& position, const FileLabels& labels) {
    std::vector<std::string> lines;
    lines.emplace_back(kRecordRule);
    lines.push_back(std::string(kCommentPrefix).append(comment));
    lines.emplace_back(kRecordRule);
    lines.emplace_back();
    // The study mode always starts from the ordered numbered cross.
    addPicture(lines, boardFromGrid(layoutsOf(Puzzle::Numbers).start), labels, kStartCaption);
    addPicture(lines, position, labels, kFinalCaption);
    lines.emplace_back(kMovesHeading);
    lines.emplace_back(kAxisHeading);
    return lines;
}

std::string buildOperatorRecord(std::string_view comment, const Board& position, const FileLabels& labels,
                                const std::vector<std::string_view>& operators) {
    std::string record;
    for (const std::string& line : recordHeadLines(comment, position, labels)) addLine(record, line);
    for (std::string_view op : operators) addLine(record, op);
    // The reader ends the move list at this empty line and refuses a rule that follows the moves
    // directly.
    addLine(record, "");
    addLine(record, kRecordRule);
    return record;
}

// The rule alone proves nothing, as it also stands below the comment and at the end of a record.
bool opensRecord(std::string_view line, std::string_view nextLine) {
    return line == kRecordRule && nextLine.starts_with(kCommentPrefix);
}

std::size_t nextRecordStart(std::string_view bytes) {
    // With 300 bytes the search starts at 172: a byte 26 at 100 stays ordinary text, one at 200
    // makes the result 200.
    const std::size_t windowStart = bytes.size() > kEndMarkWindow ? bytes.size() - kEndMarkWindow : 0;
    const std::size_t mark = bytes.find(kEndOfFileMark, windowStart);
    return mark == std::string_view::npos ? bytes.size() : mark;
}

std::string_view lineEndBeforeRecord(std::string_view text) {
    if (text.empty() || text.ends_with('\n')) return {};
    // A lone CR is a line end cut short: only its LF is missing.
    return text.ends_with('\r') ? kRecordLineEnd.substr(1) : kRecordLineEnd;
}

}  // namespace kova
