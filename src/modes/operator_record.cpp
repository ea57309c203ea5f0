#include "modes/operator_record.h"

#include "modes/comment_prompt.h"
#include "modes/program_state.h"
#include "modes/record_file.h"
#include "puzzle/layouts.h"
#include "puzzle/piece_styles.h"

namespace kova {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kPictureFrame = "#####################";

// One row of a picture: only the cells of the two bands are shown, so rows 3 and 4 carry
// the horizontal arm's whole travel and the other rows the vertical band's two columns.
std::string pictureRow(const Board& board, const FileLabels& labels, int row) {
    const bool horizontalBand = row == 3 || row == 4;
    std::string line = horizontalBand ? "# " : "####### ";
    const int firstColumn = horizontalBand ? 1 : 3;
    const int lastColumn = horizontalBand ? 6 : 4;
    for (int col = firstColumn; col <= lastColumn; ++col) {
        line += labels[static_cast<std::size_t>(board[row][col])];
        line += ' ';
    }
    line += horizontalBand ? "#" : "#######";
    return line;
}

void addLine(std::string& record, std::string_view line) {
    record += line;
    record += kLineEnd;
}

void addPicture(std::string& record, const Board& board, const FileLabels& labels, std::string_view caption) {
    addLine(record, kPictureFrame);
    for (int row = 1; row <= 6; ++row) addLine(record, pictureRow(board, labels, row));
    addLine(record, kPictureFrame);
    addLine(record, "");
    addLine(record, caption);
    addLine(record, "");
    addLine(record, "");
}

void showSaveFailure(TextScreen& screen) {
    screen.setColours(7, 1);
    screen.moveCursor(kPromptRow, kPromptColumn);
    screen.printText("No se pudo guardar KOVA.TXT");
    screen.beep();
}

}  // namespace

std::string buildOperatorRecord(std::string_view comment, const Board& position, const FileLabels& labels,
                                const std::vector<std::string_view>& operators) {
    std::string record;
    addLine(record, kRecordRule);
    addLine(record, std::string("Operador:").append(comment));
    addLine(record, kRecordRule);
    addLine(record, "");
    // The study mode always starts from the ordered numbered cross.
    addPicture(record, boardFromGrid(kLayouts[kModeEstudio].start), labels, "POSICION INICIAL");
    addPicture(record, position, labels, "POSICION FINAL");
    addLine(record, "MOVIMIENTOS");
    addLine(record, "EJE");
    for (std::string_view op : operators) addLine(record, op);
    addLine(record, "");
    addLine(record, kRecordRule);
    return record;
}

void saveOperatorRecord(ProgramState& program) {
    const OperatorComment comment = readOperatorComment(program);
    if (comment.lastPromptKey == program.keys.KEY_ESC) return;
    const Game& game = program.game;
    const std::string record = buildOperatorRecord(comment.text, game.position(), kPieceStyles.fileLabels,
                                                   game.history().operatorsToCurrent());
    if (!program.records.append(record)) showSaveFailure(program.screen);
}

}  // namespace kova
