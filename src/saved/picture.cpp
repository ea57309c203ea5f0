/*
 * Writes a board as six text rows and reads such rows back into a board and its bar offsets.
 * Reading goes from the general to the particular: the shape and labels of each row, the number of
 * copies of each piece, the two arms, and last the parity, each step relying on the ones before.
 * The first failure ends the reading with a translated message.
 */
#include "saved/picture.h"

#include "language/translate.h"
#include "puzzle/parity.h"
#include "puzzle/piece_styles.h"
#include "saved/display_text.h"

namespace kova {

namespace {

// Two digits with a leading zero, so 7 gives "07"; 0, an empty cell, gives two spaces to keep the
// width. Holds for 0 to 99.
std::string label(int value) {
    if (value == 0) return "  ";
    return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

std::string outOfRange(std::string_view cell, int col, int labels) {
    return fill(tr("etiqueta %s en la columna %s: las piezas van de 01 a %s"), {inQuotes(cell), std::to_string(col), label(labels)});
}

// The offset (0..2) at which `present` (cells 1..6 of a line of the band) is four cells
// in a row starting after it, or -1.
int armOffset(const std::array<bool, 7>& present) {
    for (int offset = 0; offset <= 2; ++offset) {
        bool match = true;
        // Offset 1, for example, needs cells 2 to 5 filled and 1 and 6 empty, so a gap or a fifth
        // piece matches no offset.
        for (int i = 1; i <= 6; ++i) match = match && present[i] == (i > offset && i <= offset + 4);
        if (match) return offset;
    }
    return -1;
}

}  // namespace

std::array<std::string, 6> pictureRows(const Board& board) { return kova::pictureRows(board, kPieceStyles.fileLabels); }

PictureResult readPicture(const std::array<std::string, 6>& rows, bool colours) {
    PictureResult result;
    // Row 0 stands for a fault of the whole picture rather than of one row. The board may be
    // partly filled by then; `ok` is set only once every check has passed.
    auto fail = [&](int row, std::string message) {
        result.row = row;
        result.error = std::move(message);
        return result;
    };
    const int labels = colours ? 4 : 12;
    const int copies = colours ? 3 : 1;
    std::array<int, 13> count{};
    std::array<int, 13> firstRow{};
    for (int row = 1; row <= 6; ++row) {
        const std::string& text = rows[row - 1];
        // The row must be the picture's own text with labels in the cell places.
        const PictureRowRead read = readPictureRow(text, row, kPieceStyles.fileLabels);
        if (read.fault == PictureRowRead::Fault::Shape)
            return fail(row, fill(tr("la fila %s no tiene la forma de una fila de la imagen (%s)"),
                                  {inQuotes(text), inQuotes(pictureRowPattern(row))}));
        if (read.fault == PictureRowRead::Fault::UnknownLabel)
            return fail(row, outOfRange(read.faultLabel, read.faultColumn, labels));
        for (int col = 1; col <= 6; ++col) {
            const int value = read.cells[static_cast<std::size_t>(col)];
            // Refused before it is counted, which keeps the index within the 13 slots of `count`
            // and `firstRow`.
            if (value > labels) return fail(row, outOfRange(label(value), col, labels));
            if (value != 0) {
                if (++count[value] > copies)
                    return fail(row, copies == 1 ? fill(tr("la pieza %s aparece más de una vez (también en la fila %s)"),
                                                        {label(value), std::to_string(firstRow[value])})
                                                 : fill(tr("la pieza %s aparece más de %s veces (también en la fila %s)"),
                                                        {label(value), std::to_string(copies), std::to_string(firstRow[value])}));
                // Set after the check above, so that the message names the row of the first copy;
                // 0 means not seen yet.
                if (!firstRow[value]) firstRow[value] = row;
            }
            result.board[row][col] = static_cast<std::int16_t>(value);
        }
    }
    // With no surplus copies left, this makes the total exactly 12 pieces in either puzzle.
    for (int value = 1; value <= labels; ++value)
        if (count[value] < copies) return fail(0, fill(tr("falta la pieza %s"), {label(value)}));
    // The pieces must cover exactly the two arms: four cells in a row of each line of
    // the bands, the same four in both lines, which always include the centre block.
    std::array<bool, 7> row3{}, row4{}, col3{}, col4{};
    for (int i = 1; i <= 6; ++i) {
        row3[i] = result.board[3][i] != 0;
        row4[i] = result.board[4][i] != 0;
        col3[i] = result.board[i][3] != 0;
        col4[i] = result.board[i][4] != 0;
    }
    // Two rows and two columns of four share the centre's 4 cells: 8 + 8 - 4 = 12, all the pieces,
    // so none can lie outside the arms.
    const int x = armOffset(row3);
    if (x < 0 || armOffset(row4) != x)
        return fail(0, tr("las piezas de las filas 3 y 4 no forman el brazo horizontal (cuatro columnas seguidas, las mismas en las dos filas)"));
    const int y = armOffset(col3);
    if (y < 0 || armOffset(col4) != y)
        return fail(0, tr("las piezas de las columnas 3 y 4 no forman el brazo vertical (cuatro filas seguidas, las mismas en las dos columnas)"));
    result.offsets = BarOffsets{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    // With colours, exchanging two equal pieces flips the parity but not the picture, so parity
    // rules nothing out there.
    if (!colours && !hasReachableParity(result.board, result.offsets))
        return fail(0, tr("ninguna serie de movimientos lleva a esta posición: el orden de las piezas tiene la paridad contraria (al intercambiar dos piezas se llegaría a una posible)"));
    result.ok = true;
    return result;
}

}  // namespace kova
