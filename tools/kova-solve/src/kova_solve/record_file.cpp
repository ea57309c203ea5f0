/*
 * Splits a kova.txt file into lines and checks each record in two ways: its fixed lines must match
 * a template, and its moves, replayed from the ordered board, must end in the position its final
 * picture shows. readRecordFile finds the openings and hands each to readRecord, which fills one
 * entry and returns where reading stopped. After a fault the scan goes on from there to the next
 * opening, so one damaged record does not hide those behind it.
 */
#include "puzzle/layouts.h"
#include "kova_solve/record_file.h"

#include <algorithm>
#include <array>

#include "kova_solve/display_text.h"
#include "kova_solve/picture.h"

namespace kova::solve {

namespace {

constexpr std::string_view kCommentPrefix = "Operador:";
constexpr int kPictureRowsLine = 17;  // first position row of the final picture, counted from 0
constexpr int kMovesLine = 30;        // first move

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// Both lines are needed, because the rule alone also stands as a record's third line and closes
// it.
bool opensRecord(const std::vector<std::string>& lines, std::size_t i) {
    return i + 1 < lines.size() && lines[i] == kRecordRule && lines[i + 1].starts_with(kCommentPrefix);
}

// The fixed lines 1..30 of a record (0-based offsets), empty where the line varies.
std::vector<std::string> fixedLines() {
    // The initial picture is part of the template, so a record that starts from another position
    // fails as a line mismatch.
    const Board ordered = boardFromGrid(kLayouts[3].start);
    const auto rows = pictureRows(ordered);
    std::vector<std::string> lines = {std::string(kRecordRule), "", std::string(kRecordRule), "", std::string(kFrameLine)};
    lines.insert(lines.end(), rows.begin(), rows.end());
    for (const char* text : {"#####################", "", "POSICION INICIAL", "", "", "#####################"}) lines.emplace_back(text);
    for (int i = 0; i < 6; ++i) lines.emplace_back();
    for (const char* text : {"#####################", "", "POSICION FINAL", "", "", "MOVIMIENTOS", "EJE"}) lines.emplace_back(text);
    return lines;
}

std::string describeExpected(const std::string& text) {
    if (text.empty()) return "una l\u00ednea vac\u00eda";
    if (text == kRecordRule) return "la l\u00ednea de 37 guiones";
    return inQuotes(text);
}

// Reads the record that opens at line `start`; leaves in `entry` either the record or
// its fault, and returns the index of the line after what was read.
std::size_t readRecord(const std::vector<std::string>& lines, std::size_t start, RecordEntry& entry) {
    static const std::vector<std::string> expected = fixedLines();
    // Only the reported line is clamped; the index returned may lie past the end, which then stops
    // the caller's loop.
    auto fail = [&](std::size_t index, std::string message) {
        // A record cut short is reported on the file's last line.
        entry.errorLine = static_cast<int>(std::min(index, lines.size() - 1) + 1);
        entry.error = std::move(message);
        return index;
    };
    // opensRecord has already checked that this line exists and starts with the prefix, so substr
    // cannot throw.
    entry.comment = lines[start + 1].substr(kCommentPrefix.size());
    std::array<std::string, 6> rows;
    for (std::size_t k = 2; k < expected.size(); ++k) {
        const std::size_t i = start + k;
        if (i >= lines.size()) return fail(i, "el archivo termina en mitad del registro");
        // These six rows differ between records, so they are collected here and judged together
        // once the frame below them has matched.
        if (k >= kPictureRowsLine && k < kPictureRowsLine + 6) {
            rows[k - kPictureRowsLine] = lines[i];
            continue;
        }
        if (lines[i] != expected[k])
            return fail(i, "se esperaba " + describeExpected(expected[k]) + " y hay " + inQuotes(lines[i]));
        if (k == kPictureRowsLine + 6) {
            // The frame below the final picture: the picture is complete.
            const PictureResult picture = readPicture(rows, false);
            if (!picture.ok) {
                const std::size_t row = picture.row ? start + kPictureRowsLine + picture.row - 1 : start + kPictureRowsLine;
                return fail(row, "POSICION FINAL: " + picture.error);
            }
            entry.finalState = picture.state;
        }
    }
    Board board = boardFromGrid(kLayouts[3].start);
    BarOffsets offsets;
    std::size_t i = start + kMovesLine;
    // An empty line ends the list, so a record without moves passes if its final picture shows the
    // ordered position.
    for (;; ++i) {
        if (i >= lines.size()) return fail(i, "el archivo termina en mitad de la lista de movimientos");
        const std::string& line = lines[i];
        if (line.empty()) break;
        if (line == kRecordRule) return fail(i, "falta la l\u00ednea vac\u00eda entre los movimientos y la l\u00ednea de guiones");
        const int move = moveIndex(line);
        if (move == kNoMove) return fail(i, "movimiento desconocido " + inQuotes(line) + " (se esperaba x-, x+, y+ o y-)");
        // Must come before applyMove: the check depends on the offsets left by the moves so far.
        if (!isMoveAllowed(line, offsets))
            return fail(i, "el movimiento " + inQuotes(line) + " no est\u00e1 permitido: el brazo ya est\u00e1 en el extremo");
        applyMove(board, offsets, line);
        entry.moves.push_back(move);
    }
    ++i;
    if (i >= lines.size()) return fail(i, "el archivo termina sin la l\u00ednea de guiones que cierra el registro");
    if (lines[i] != kRecordRule) return fail(i, "se esperaba la l\u00ednea de guiones que cierra el registro y hay " + inQuotes(lines[i]));
    if (stateFromBoard(board, offsets) != entry.finalState)
        return fail(start + kPictureRowsLine, "los " + std::to_string(entry.moves.size()) +
                                                  " movimientos no llevan a la POSICION FINAL de la imagen");
    return i + 1;
}

}  // namespace

std::vector<std::string> textLines(std::string_view bytes) {
    const std::size_t tail = bytes.size() > 128 ? bytes.size() - 128 : 0;
    // The search starts at the tail, so a byte 26 further from the end stays in its line as
    // ordinary text.
    const std::size_t mark = bytes.find('\x1a', tail);
    if (mark != std::string_view::npos) bytes = bytes.substr(0, mark);
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        std::size_t end = bytes.find('\n', begin);
        // Text after the last LF still makes a line, but a final LF adds no empty one: "a", LF,
        // "b" gives two lines with or without a closing LF.
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        if (end > begin && bytes[end - 1] == '\r') --end;
        lines.emplace_back(bytes.substr(begin, end - begin));
        begin = next;
    }
    return lines;
}

std::vector<RecordEntry> readRecordFile(std::string_view bytes) {
    const std::vector<std::string> lines = textLines(bytes);
    std::vector<RecordEntry> entries;
    auto nextRecord = [&](std::size_t from) {
        while (from < lines.size() && !opensRecord(lines, from)) ++from;
        return from;
    };
    std::size_t i = 0;
    while (i < lines.size()) {
        if (isBlank(lines[i])) {
            ++i;
            continue;
        }
        RecordEntry entry;
        entry.number = static_cast<int>(entries.size()) + 1;
        entry.firstLine = static_cast<int>(i + 1);
        if (!opensRecord(lines, i)) {
            // One entry stands for the whole run of stray text up to the next opening, however
            // many lines it has.
            entry.errorLine = entry.firstLine;
            entry.error = "se esperaba el comienzo de un registro (la l\u00ednea de 37 guiones y \u00abOperador:\u00bb) y hay " + inQuotes(lines[i]);
            entries.push_back(entry);
            i = nextRecord(i + 1);
            continue;
        }
        const std::size_t after = readRecord(lines, i, entry);
        // The search begins at the faulty line itself, since that line may already open the next
        // record when this one was cut short.
        i = entry.error.empty() ? after : nextRecord(std::max(after, i + 1));
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace kova::solve
