#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/board.h"

namespace kova {

// The kova.txt record format, written by the study mode and read by kova-solve: one
// operator record is a rule, the comment, the picture of the ordered start, the picture
// of the position reached, the moves and a closing rule, every line ended by CR LF.

// The line of 37 hyphens that opens and closes every record.
inline constexpr std::string_view kRecordRule = "-------------------------------------";
inline constexpr std::string_view kRecordLineEnd = "\r\n";
inline constexpr std::string_view kCommentPrefix = "Operador:";
// The frame above and below each picture, as wide as its rows.
inline constexpr std::string_view kPictureFrame = "#####################";
inline constexpr std::string_view kStartCaption = "POSICION INICIAL";
inline constexpr std::string_view kFinalCaption = "POSICION FINAL";
inline constexpr std::string_view kMovesHeading = "MOVIMIENTOS";
inline constexpr std::string_view kAxisHeading = "EJE";

// Where the lines of a record stand, counted from 0 at its opening rule: the opening (rule,
// comment, rule, empty line), two picture blocks (frame, six rows, frame, empty line,
// caption, two empty lines), the two headings, the moves, an empty line and the closing rule.
inline constexpr std::size_t kCommentLine = 1;
inline constexpr std::size_t kPictureRowCount = 6;
inline constexpr std::size_t kRecordOpeningLines = 4;
inline constexpr std::size_t kPictureBlockLines = kPictureRowCount + 6;
inline constexpr std::size_t kFinalPictureRowsLine = kRecordOpeningLines + kPictureBlockLines + 1;  // its row 1
inline constexpr std::size_t kFirstMoveLine = kRecordOpeningLines + 2 * kPictureBlockLines + 2;     // after the head

// The two-character labels of the cell values 0..12 in the pictures.
using FileLabels = std::array<std::string_view, 13>;

// Row `row` (1..6) of a picture: only the cells of the two bands are shown, so rows 3 and
// 4 carry the horizontal arm's whole travel and the other rows the vertical band's two columns.
std::string pictureRow(const Board& board, const FileLabels& labels, int row);
std::array<std::string, kPictureRowCount> pictureRows(const Board& board, const FileLabels& labels);

// The column of a picture row's text (0-based) where the label of cell (row, col) starts,
// or -1 where the row does not show that cell.
int pictureLabelColumn(int row, int col);

// A picture row read back: the cell values of the columns it shows (0 elsewhere), or
// what is wrong with it.
struct PictureRowRead {
    enum class Fault { None, Shape, UnknownLabel };
    Fault fault = Fault::None;
    std::array<std::int16_t, 7> cells{};  // by column 1..6
    int faultColumn = 0;                  // the cell column of an unknown label
    std::string faultLabel;               // its two characters
};

// Reads row `row` (1..6) of a picture: the frame text must be exactly that of pictureRow,
// and each label one of `labels`.
PictureRowRead readPictureRow(std::string_view text, int row, const FileLabels& labels);

// The picture row's text with "??" where each label stands, to show what a row must look like.
std::string pictureRowPattern(int row);

// Lines 0 .. kFirstMoveLine - 1 of a record, without line ends: the rules, the comment,
// both pictures with their captions and the two headings of the move list.
std::vector<std::string> recordHeadLines(std::string_view comment, const Board& position, const FileLabels& labels);

// The whole record as it goes into the file, every line ended by CR LF: the comment, the
// picture of the ordered start, the picture of `position`, and one line per operator.
std::string buildOperatorRecord(std::string_view comment, const Board& position, const FileLabels& labels,
                                const std::vector<std::string_view>& operators);

// True for the two lines that open a record: the rule, then the comment line.
bool opensRecord(std::string_view line, std::string_view nextLine);

// The end-of-file mark rule. When a byte 26 stands among the last 128 bytes of the file,
// the text ends at the first such byte and the next record is written from there on,
// over it and all after it; otherwise the text runs to the end and the next record goes
// after it.
inline constexpr char kEndOfFileMark = 26;
inline constexpr std::size_t kEndMarkWindow = 128;

// Where the text of a file holding `bytes` ends, which is where the next record starts.
// Only the last kEndMarkWindow bytes matter, so `bytes` may be the file's last bytes only;
// the result counts from the start of `bytes`.
std::size_t nextRecordStart(std::string_view bytes);

// What goes before a record written after `text` (the file's text up to nextRecordStart,
// or its last bytes): nothing when the text is empty or its last line is ended, else what
// ends that line, so that the record starts on a line of its own.
std::string_view lineEndBeforeRecord(std::string_view text);

}  // namespace kova
