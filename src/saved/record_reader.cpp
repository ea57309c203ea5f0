/*
 * Reads records one at a time from a byte source and checks each by replaying its moves from the
 * ordered start. Lines come from RecordTextReader into a small ring; peek looks at them without
 * consuming, advance drops the current one. next finds the opening of a record, readRecord walks
 * through its lines, and after a fault skipToNextRecord moves on to the next opening. Faults in a
 * record go into its entry, while a line too long or a read error ends the text for good and is
 * kept in stopped_.
 */
#include "saved/record_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "language/system_errors.h"
#include "language/translate.h"
#include "puzzle/layouts.h"
#include "puzzle/piece_styles.h"
#include "saved/display_text.h"
#include "saved/picture.h"
#include "saved/record_format.h"

namespace kova {

namespace {

// The whole line must match: a move with a space after it is refused.
bool isMoveOperator(std::string_view text) {
    return text == kMoveLeft || text == kMoveRight || text == kMoveUp || text == kMoveDown;
}

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// Quoting an empty line or the long rule would tell the user little, so these two are described in
// words.
std::string describeExpected(const std::string& text) {
    if (text.empty()) return tr("una línea vacía");
    if (text == kRecordRule) return tr("la línea de 37 guiones");
    return inQuotes(text);
}

bool isFinalPictureRow(std::size_t line) {
    return line >= kFinalPictureRowsLine && line < kFinalPictureRowsLine + kPictureRowCount;
}

// The head of every record: what each of its lines must hold, apart from the comment and
// the final picture's rows.
const std::vector<std::string>& expectedHead() {
    // Built once, by the same function that writes records, so reader and writer cannot drift
    // apart. The empty comment and the start board only fill places that readRecord does not
    // compare.
    static const std::vector<std::string> head =
        recordHeadLines("", boardFromGrid(layoutsOf(Puzzle::Numbers).start), kPieceStyles.fileLabels);
    return head;
}

}  // namespace

// Hands out the next bytes and shortens the view by as many. Once it is empty the count is 0,
// which RecordTextReader takes as the end. The bytes are not copied, so they must outlive this
// object.
ByteRead TextBytes::read(char* buffer, std::size_t size) {
    const std::size_t count = std::min(size, bytes_.size());
    std::memcpy(buffer, bytes_.data(), count);
    bytes_.remove_prefix(count);
    return {count, 0};
}

// Reads lines until the wanted one is in the ring. `ahead` must stay below 3, or a line still
// pending would be overwritten. With first_ = 2 and one line pending, the next goes into slot (2 +
// 1) % 3 = 0. A returned pointer holds until its line is dropped and the slot refilled.
const std::string* RecordFileReader::peek(std::size_t ahead) {
    while (pendingCount_ <= ahead && !textDone_) {
        Line& slot = pending_[(first_ + pendingCount_) % pending_.size()];
        const RecordTextReader::Status status = text_.next(slot.text);
        if (status == RecordTextReader::Status::Line) {
            lastLine_ = text_.lineNumber();
            slot.number = lastLine_;
            // Converted before anyone sees the line, so every comparison and the stored comment
            // use the converted text.
            convertFromEditor(slot.text);
            ++pendingCount_;
            continue;
        }
        // Lines already in the ring are still given out after this; only reading from the source
        // ends. A record cut off here is reported as ending too early, and the cause is in
        // stopped_.
        textDone_ = true;
        if (status == RecordTextReader::Status::LineTooLong) {
            stopLine_ = text_.lineNumber();
            stopped_ = fill(tr("la línea tiene más de %s bytes (empieza por %s); no es texto de kova.txt"),
                            {std::to_string(RecordTextReader::kMaxRecordLineBytes), inQuotes(slot.text)});
        } else if (status == RecordTextReader::Status::ReadError) {
            // The line that could not be read was not counted, so it is the one after the last
            // number.
            stopLine_ = text_.lineNumber() + 1;
            stopped_ = systemErrorText(text_.errorNumber());
        }
    }
    return ahead < pendingCount_ ? &pending_[(first_ + ahead) % pending_.size()].text : nullptr;
}

// The number of the current line; past the end, that of the file's last line.
std::size_t RecordFileReader::currentLineNumber() {
    return peek(0) ? pending_[first_].number : std::max<std::size_t>(lastLine_, 1);
}

// Past the end this does nothing, so callers need not check first.
void RecordFileReader::advance() {
    if (!peek(0)) return;
    first_ = (first_ + 1) % pending_.size();
    --pendingCount_;
}

// Stays where it is when the current line already opens a record, so an opening that cut the
// previous record short is not lost. Other text passed over gets no entry of its own.
void RecordFileReader::skipToNextRecord() {
    while (peek(0) && !(peek(1) && opensRecord(*peek(0), *peek(1)))) advance();
}

// Needs the current two lines to be a record's opening, which next has checked; the comment is
// therefore read without a null test. On a fault it leaves the faulty line current, or stands past
// the record when only the replay disagrees.
void RecordFileReader::readRecord(RecordEntry& entry) {
    auto fail = [&](std::string message) {
        entry.errorLine = currentLineNumber();
        entry.error = std::move(message);
    };
    entry.comment = peek(kCommentLine)->substr(kCommentPrefix.size());
    advance();
    advance();
    const std::vector<std::string>& expected = expectedHead();
    std::array<std::string, kPictureRowCount> rows;
    std::size_t rowsLine = 0;
    // k is the line's place within the record. The rule and comment are already consumed, so it
    // starts at 2 and runs to 29, the last line of the head.
    for (std::size_t k = kCommentLine + 1; k < kFirstMoveLine; ++k) {
        const std::string* line = peek(0);
        if (!line) return fail(tr("el archivo termina en mitad del registro"));
        if (k == kFinalPictureRowsLine) rowsLine = currentLineNumber();
        if (isFinalPictureRow(k)) {
            rows[k - kFinalPictureRowsLine] = *line;
            advance();
            continue;
        }
        if (*line != expected[k]) return fail(fill(tr("se esperaba %s y hay %s"), {describeExpected(expected[k]), inQuotes(*line)}));
        if (k == kFinalPictureRowsLine + kPictureRowCount) {
            // The frame below the final picture: the picture is complete.
            const PictureResult picture = readPicture(rows, false);
            if (!picture.ok) {
                entry.errorLine = rowsLine + (picture.row ? static_cast<std::size_t>(picture.row - 1) : 0);
                // TRANSLATORS: the caption of the record's final picture, quoted from kova.txt.
                entry.error = fill(tr("POSICION FINAL: %s"), {picture.error});
                return;
            }
            entry.finalBoard = picture.board;
            entry.finalOffsets = picture.offsets;
        }
        advance();
    }
    Board board = boardFromGrid(layoutsOf(Puzzle::Numbers).start);
    BarOffsets offsets;
    // The break leaves the empty line current, and the advance after the loop consumes it.
    for (;; advance()) {
        const std::string* line = peek(0);
        if (!line) return fail(tr("el archivo termina en mitad de la lista de movimientos"));
        if (line->empty()) break;
        // Tested before the operators, so that a missing empty line gets its own message and not
        // that of an unknown move.
        if (*line == kRecordRule) return fail(tr("falta la línea vacía entre los movimientos y la línea de guiones"));
        if (!isMoveOperator(*line)) return fail(fill(tr("movimiento desconocido %s (se esperaba x-, x+, y+ o y-)"), {inQuotes(*line)}));
        // Must come before applyMove, with the offsets as the earlier moves left them.
        if (!isMoveAllowed(*line, offsets))
            return fail(fill(tr("el movimiento %s no está permitido: el brazo ya está en el extremo"), {inQuotes(*line)}));
        applyMove(board, offsets, *line);
        ++entry.moveCount;
    }
    advance();
    const std::string* closing = peek(0);
    if (!closing) return fail(tr("el archivo termina sin la línea de guiones que cierra el registro"));
    if (*closing != kRecordRule) return fail(fill(tr("se esperaba la línea de guiones que cierra el registro y hay %s"), {inQuotes(*closing)}));
    advance();
    // The offsets are compared as well as the pieces. All lines are consumed by now, so the error
    // points at the final picture, not at the current line.
    if (board != entry.finalBoard || offsets != entry.finalOffsets) {
        entry.errorLine = rowsLine;
        const std::size_t count = entry.moveCount;
        entry.error = count == 1 ? std::string(tr("el movimiento no lleva a la POSICION FINAL de la imagen"))
                                 : fill(tr("los %s movimientos no llevan a la POSICION FINAL de la imagen"), {std::to_string(count)});
    }
}

// Returns true for damaged text too, with the error set in the entry, and counts it: stray text
// before the first record is number 1 and that record number 2.
bool RecordFileReader::next(RecordEntry& entry) {
    while (peek(0) && isBlank(*peek(0))) advance();
    if (!peek(0)) return false;
    // Clears what an earlier call left, so the caller may pass the same entry again, even a
    // moved-from one.
    entry = RecordEntry{};
    entry.number = ++count_;
    entry.firstLine = currentLineNumber();
    if (!(peek(1) && opensRecord(*peek(0), *peek(1)))) {
        entry.errorLine = entry.firstLine;
        entry.error = fill(tr("se esperaba el comienzo de un registro (la línea de 37 guiones y «Operador:») y hay %s"), {inQuotes(*peek(0))});
        advance();
        skipToNextRecord();
        return true;
    }
    readRecord(entry);
    if (!entry.error.empty()) skipToNextRecord();
    return true;
}

std::vector<RecordEntry> readRecordFile(std::string_view bytes) {
    TextBytes source(bytes);
    RecordFileReader reader(source);
    std::vector<RecordEntry> entries;
    for (RecordEntry entry; reader.next(entry);) entries.push_back(std::move(entry));
    return entries;
}

}  // namespace kova
