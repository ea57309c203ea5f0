/*
 * Turns the arguments into one Request by looking each word up in a table of options, then carries
 * it out in one of five modes: playing moves, solving a picture, solving a deal, checking a record
 * file or counting positions by distance. Nothing runs until the whole line has been read and its
 * combination checked, except the help and the version, which answer as soon as they are met. Each
 * mode writes its results to `out` and its messages to `err`, and its return value is the exit
 * status. Every mode but the count gets its shortest solutions from the Solvers it is handed;
 * StandardSolvers prepares the tables of a puzzle at its first solve and keeps them.
 */
#include "kova_solve/cli.h"

#include <cerrno>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

#include "kova_version.h"
#include "language/charset.h"
#include "language/command_options.h"
#include "language/language.h"
#include "language/system_errors.h"
#include "language/translate.h"
#include "puzzle/deal_code.h"
#include "puzzle/layouts.h"
#include "platform/streams.h"
#include "saved/display_text.h"
#include "saved/picture.h"
#include "saved/record_reader.h"
#include "saved/record_text.h"
#include "solve/census.h"
#include "solve/spaces.h"
#include "solve/standard_tables.h"

namespace kova::solve {

namespace {

constexpr const char* kProgram = "kova-solve";

// What the command line asks for.
struct Request {
    // Chooses the puzzle for moves, a picture, the census and the day's deal. A deal code carries
    // its own puzzle, so there the flag serves to refuse a code of the other one.
    bool colours = false;
    bool census = false;
    // Goes with moves or a picture and replaces their usual output. That path never calls the
    // solver, so it needs no tables.
    bool codeOnly = false;
    bool help = false;
    bool version = false;
    // Given or not: an empty name is still a name (of no file that can be read).
    std::optional<std::string> fileName;
    // The name "-" means standard input here, as it does for `fileName`; InputSource makes the
    // distinction.
    std::optional<std::string> gridName;
    std::optional<std::string> dealText;
    // Words as typed, not yet checked: playMoves reports the first that is no move, with its place
    // in this list.
    std::vector<std::string> moves;
};

// What an option does with the request, given what follows it (for one that takes a value).
using OptionAction = void (*)(Request& request, const std::string& value);

using OptionRow = CommandOption<OptionAction>;

// Kept apart from the table because requestedLanguage looks for it before the table is walked, and
// runKovaSolve recognises its row by this name.
constexpr OptionName kLanguageOption{"--idioma", "--language"};
// Kept apart from the table because runKovaSolve replaces the extra spelling "--colors" with the
// English name given here.
constexpr OptionName kColoursOption{"--colores", "--colours"};

// Each row holds the names, the word for the value, the help, the message for a missing value and
// the action. An empty value word means that the option takes none, and the parser relies on that:
// such an option is not matched when "=" and a value follow it. The texts are only marked here and
// go through tr() where they are used, once the language is known. Rows appear in the help in this
// order.
constexpr OptionRow kOptionRows[] = {
    {{"--archivo", "--file"}, N_("ARCHIVO"),
     N_("comprueba cada registro de un kova.txt del modo ESTUDIO y da su comentario, su longitud, la mínima y un "
        "operador mínimo."),
     N_("falta el nombre del archivo tras %s"), [](Request& r, const std::string& value) { r.fileName = value; }},
    {{"--imagen", "--grid"}, N_("ARCHIVO"),
     N_("lee una posición (las seis filas de su imagen en kova.txt; - es la entrada estándar) y da los movimientos "
        "mínimos que la devuelven a la cruz ordenada."),
     N_("falta el nombre del archivo tras %s"), [](Request& r, const std::string& value) { r.gridName = value; }},
    {{"--partida", "--deal"}, N_("CÓDIGO"),
     N_("la posición de un código de partida de kova (como 3MYG-54JA): la muestra y da los movimientos mínimos que la "
        "devuelven a la cruz ordenada. --partida hoy es la partida del día de NUMEROS (con --colores, la de COLORES)."),
     N_("falta el código de partida tras %s"), [](Request& r, const std::string& value) { r.dealText = value; }},
    {{"--codigo", "--code"}, "",
     N_("da el código de partida de la posición de los movimientos o de --imagen, con el que kova --partida la "
        "reparte."),
     "", [](Request& r, const std::string&) { r.codeOnly = true; }},
    {kColoursOption, "",
     N_("el rompecabezas de COLORES: las etiquetas 01 a 04 son los cuatro grupos de tres piezas iguales (también "
        "--colors)."),
     "", [](Request& r, const std::string&) { r.colours = true; }},
    {{"--censo", "--census"}, "",
     N_("recorre todas las posiciones alcanzables y cuenta cuántas hay a cada distancia; la mayor es el número de "
        "Dios."),
     "", [](Request& r, const std::string&) { r.census = true; }},
    {kLanguageOption, N_("IDIOMA"), N_("el idioma de los textos: es (español) o en (inglés); sin él, el del entorno."),
     N_("falta el idioma tras %s"), [](Request&, const std::string&) {}},
    {{"--help", "--help", "-h"}, "", N_("muestra esta ayuda."), "", [](Request& r, const std::string&) { r.help = true; }},
    {{"--version", "--version"}, "", N_("muestra la versión."), "", [](Request& r, const std::string&) { r.version = true; }},
};

constexpr std::size_t kHelpColumn = 21;

// The usage, a paragraph or an option at a time, so that each is translated on its own.
std::string help() {
    // MOVIMIENTO is not an option and has no row in the table, so its paragraph is written by hand
    // ahead of the others.
    std::string options = optionHelp(tr("MOVIMIENTO..."),
                                     tr("juega los movimientos desde la cruz ordenada, muestra la posición alcanzada y "
                                        "un operador mínimo que lleva a ella."),
                                     kHelpColumn);
    for (const OptionRow& row : kOptionRows) {
        std::string option = row.name.inHelp();
        // `--archivo` is shown followed by its ARCHIVO, while `--censo`, which takes no value,
        // stands alone.
        if (!row.value.empty()) option.append(" ").append(tr(row.value));
        options += optionHelp(option, tr(row.help), kHelpColumn);
    }
    // TRANSLATORS: every line of the usage fits an 80-column terminal: at most 79 columns.
    return std::string(tr("Uso: kova-solve [--colores] MOVIMIENTO...\n"
                          "     kova-solve --archivo ARCHIVO\n"
                          "     kova-solve [--colores] --imagen ARCHIVO\n"
                          "     kova-solve [--colores] --partida CÓDIGO|hoy\n"
                          "     kova-solve --codigo [--colores] MOVIMIENTO... | --imagen ARCHIVO\n"
                          "     kova-solve --censo [--colores]\n"
                          "     kova-solve --help | --version\n")) +
           "\n" +
           tr("Busca operadores mínimos de Kova: las series de movimientos más cortas que\n"
              "existen, con las mismas reglas que el juego.\n") +
           "\n" + options + "\n" + tr("Cada opción vale también con su nombre en inglés; kova-solve(6) da los dos.\n") + "\n" +
           tr("Los archivos se leen en la página de códigos 437, como los escribe el juego,\n"
              "o en UTF-8, como los guarda un editor de textos; una línea de más de 4096\n"
              "bytes detiene la lectura.\n") +
           "\n" +
           tr("Movimientos: x- lleva el brazo horizontal a la izquierda, x+ a la derecha;\n"
              "y+ lleva el brazo vertical hacia arriba, y- hacia abajo.\n"
              "Con MOVIMIENTO y con --imagen, la última línea de la salida es el operador\n"
              "solo, sus movimientos separados por un blanco (una línea vacía si no hace\n"
              "falta ninguno).\n") +
           "\n" +
           tr("Las tablas de distancias se guardan en $XDG_CACHE_HOME/kova (o ~/.cache/kova);\n"
              "si faltan o están dañadas se preparan de nuevo.\n") +
           "\n" +
           tr("Estado de salida: 0 si todo fue bien; 1 si una entrada es errónea (con\n"
              "--archivo, si lo es algún registro); 2 si la orden está mal escrita.\n");
}

// A command-line word between quotation marks, as the user typed it (its control characters
// escaped).
std::string argumentQuoted(std::string_view text) { return quotedText(escapeControls(text)); }

// Joins the move names with single blanks. An empty list gives an empty text, so the callers print
// an empty line when no move is needed, as the usage promises.
std::string operatorText(const std::vector<int>& moves) {
    std::string text;
    for (int move : moves) {
        if (!text.empty()) text += ' ';
        text += moveName(move);
    }
    return text;
}

// The singular is for exactly 1; a count of 0 takes the plural text.
std::string movesCount(std::size_t count) {
    return fill(count == 1 ? tr("%s movimiento") : tr("%s movimientos"), {std::to_string(count)});
}

// An opened input: a named file (platform/streams.h: a FIFO or a device is
// refused), or the command's standard input.
class InputSource : public ByteSource {
public:
    // Exactly one of `in_` and `file_` is set from here on, and the other methods choose by it. A
    // named file is opened at once, so openError() and notRegular() can be asked before the first
    // read. An empty name is not "-", so it is tried as a file.
    InputSource(const std::string& name, std::istream& in) : in_(name == "-" ? &in : nullptr) {
        if (!in_) file_.emplace(name);
    }

    // The errno of a failed open, 0 when the input is open.
    int openError() const { return file_ ? file_->openError() : 0; }
    // Whether the input was refused for not being a regular file.
    bool notRegular() const { return file_ && file_->notRegular(); }

    // Both kinds of input report in the same form: the bytes read and an error number, 0 when
    // there was no error.
    ByteRead read(char* buffer, std::size_t size) override {
        if (file_) {
            const platform::ReadResult got = file_->read({buffer, size});
            return {got.bytes, got.error};
        }
        if (in_->bad()) return failed();
        // Cleared so that a number left by some earlier call is not taken for the cause of a
        // failure in the read below.
        errno = 0;
        in_->read(buffer, static_cast<std::streamsize>(size));
        // A read error from the stream buffer (a directory on standard input) leaves errno set.
        if (in_->bad()) return failed();
        // The last read usually comes up short, which sets the stream's eof and fail bits but not
        // bad. Its bytes are still handed over through gcount(), and the next call then gives 0
        // bytes with no error.
        return {static_cast<std::size_t>(in_->gcount()), 0};
    }

private:
    // EIO stands in when the stream failed without setting errno: an error of 0 would look like a
    // good read.
    static ByteRead failed() { return {0, errno ? errno : EIO}; }

    // Borrowed from the caller, which must keep the stream alive as long as this object.
    std::istream* in_;
    std::optional<platform::SequentialFile> file_;
};

// A file named on the command line as messages name it.
std::string displayName(const std::string& name) { return name == "-" ? tr("(entrada estándar)") : escapeControls(name); }

// Returns the exit status for bad input, so that a mode can report and leave in one statement; the
// next two functions do the same.
int readFailure(std::ostream& err, const std::string& name, int error) {
    err << kProgram << ": " << fill(tr("no se puede leer %s: %s"), {quotedText(displayName(name)), systemErrorText(error)}) << "\n";
    return 1;
}

// Separate from readFailure because a refused file has no system error to quote, so the reason is
// a text of its own.
int notRegularFile(std::ostream& err, const std::string& name) {
    err << kProgram << ": " << fill(tr("no se puede leer %s: %s"), {quotedText(displayName(name)), tr("no es un archivo normal")})
        << "\n";
    return 1;
}

// `start` is the part of the line that the reader handed back; quoting it helps to find the place
// in the file.
int tooLongLine(std::ostream& err, const std::string& name, std::size_t line, const std::string& start) {
    err << kProgram << ": "
        << fill(tr("%s, línea %s: la línea tiene más de %s bytes (empieza por %s)"),
                {displayName(name), std::to_string(line), std::to_string(RecordTextReader::kMaxRecordLineBytes), inQuotes(start)})
        << "\n";
    return 1;
}

// Status 2 is for a badly written command, against 1 for input that was read and found wrong.
int usageError(std::ostream& err, const std::string& message) {
    err << kProgram << ": " << message << "\n"
        << fill(tr("Pruebe %s para ver cómo se usa."), {argumentQuoted("kova-solve --help")}) << "\n";
    return 2;
}

// The code of a position, alone on its line.
int printCode(const Board& board, const BarOffsets& offsets, bool colours, std::ostream& out) {
    // The result is dereferenced without a test, so the position must be one that has a code. The
    // callers pass a board reached by allowed moves or one that readPicture accepted.
    out << *dealCode(Deal{colours ? Puzzle::ColourGroups : Puzzle::Numbers, board, offsets}) << "\n";
    return 0;
}

// Plays the moves one by one on a board and its offsets, which must change together. All moves are
// checked before anything goes to `out`, so a wrong move leaves no partial output there.
int playMoves(const std::vector<std::string>& moves, bool colours, bool codeOnly, std::ostream& out, std::ostream& err,
              Solvers& solvers) {
    Board board = boardFromGrid(layoutsOf(puzzleOf(colours)).start);
    BarOffsets offsets;
    // Counted from 1 for the messages: in `x+ z` the unknown move is in place 2.
    int place = 0;
    for (const std::string& move : moves) {
        ++place;
        // The name has to be checked first: the code below reads `move[0]` and takes any name not
        // starting with x for a vertical move. An empty or blank word also ends here. The status
        // is 1, not the 2 of a usage error.
        if (moveIndex(move) == kNoMove) {
            err << kProgram << ": "
                << fill(tr("movimiento desconocido %s en el lugar %s (los movimientos son x-, x+, y+ e y-)"),
                        {argumentQuoted(move), std::to_string(place)})
                << "\n";
            return 1;
        }
        // Whether a move is allowed depends on where the bars stand after the moves before it, so
        // this test comes before applyMove changes the offsets.
        if (!isMoveAllowed(move, offsets)) {
            const bool horizontal = move[0] == 'x';
            err << kProgram << ": "
                << fill(horizontal ? tr("el movimiento %s del lugar %s no está permitido: el brazo horizontal ya está en su extremo")
                                   : tr("el movimiento %s del lugar %s no está permitido: el brazo vertical ya está en su extremo"),
                        {argumentQuoted(move), std::to_string(place)})
                << "\n";
            return 1;
        }
        applyMove(board, offsets, move);
    }
    // Must come before the picture is written, so that the code is the whole output.
    if (codeOnly) return printCode(board, offsets, colours, out);
    out << kPictureFrame << "\n";
    for (const std::string& row : pictureRows(board)) out << row << "\n";
    out << kPictureFrame << "\n";
    out << fill(tr("Movimientos dados: %s"), {std::to_string(moves.size())}) << "\n";
    // The solver gives the way from the position back to the ordered cross, but an operator leads
    // from the ordered cross to the position. Reversing turns a way back of `y+ x-` into the way
    // there, `x+ y-`.
    const std::vector<int> shortest = reversedMoves(solvers.solve(stateFromBoard(board, offsets), colours));
    out << fill(tr("Operador mínimo: %s"), {movesCount(shortest.size())}) << "\n";
    out << operatorText(shortest) << "\n";
    return 0;
}

// Gathers the rows of the picture, has readPicture turn them into a position, and prints its code
// or the way back to the ordered cross. Any failure on the way is reported and returns 1 before
// anything is written to `out`.
int solveGrid(const std::string& name, bool colours, bool codeOnly, std::istream& in, std::ostream& out, std::ostream& err,
              Solvers& solvers) {
    InputSource source(name, in);
    if (source.openError()) return readFailure(err, name, source.openError());
    if (source.notRegular()) return notRegularFile(err, name);
    // The six position rows, with or without the frame lines around them.
    std::array<std::string, 6> rows;
    std::array<std::size_t, 6> lineOf{};
    std::size_t found = 0;
    RecordTextReader text(source);
    std::string raw;
    // The status is fetched in the condition and End leaves the loop. The two failures are handled
    // before `raw` is used as a row; after LineTooLong it is passed on as the start of the
    // offending line.
    for (RecordTextReader::Status status; (status = text.next(raw)) != RecordTextReader::Status::End;) {
        if (status == RecordTextReader::Status::ReadError) return readFailure(err, name, text.errorNumber());
        if (status == RecordTextReader::Status::LineTooLong) return tooLongLine(err, name, text.lineNumber(), raw);
        convertFromEditor(raw);
        std::string& line = raw;
        // For a line of nothing but blanks, or an empty one, find_last_not_of gives npos; npos + 1
        // wraps to 0, so the whole line is erased and then skipped below.
        line.erase(line.find_last_not_of(" \t") + 1);
        if (line.empty() || line == kPictureFrame) continue;
        // Rows beyond the sixth are counted but not stored. This keeps the writes inside the
        // arrays and lets the message give the true number, such as 7.
        if (found < rows.size()) {
            rows[found] = line;
            lineOf[found] = text.lineNumber();
        }
        ++found;
    }
    // Also catches an empty file, with 0 rows, and a file holding several pictures, since all
    // their rows add up.
    if (found != rows.size()) {
        err << kProgram << ": "
            << fill(tr("%s: se esperaban las seis filas de la imagen de una posición y hay %s"), {displayName(name), std::to_string(found)})
            << "\n";
        return 1;
    }
    const PictureResult picture = readPicture(rows, colours);
    if (!picture.ok) {
        // `picture.row` counts from 1, and 0 means that the error belongs to no single row. Row 2
        // is looked up as `lineOf[1]`; with 0 only the file is named.
        const std::string where = picture.row ? fill(tr("%s, línea %s"), {displayName(name), std::to_string(lineOf[static_cast<std::size_t>(picture.row - 1)])})
                                              : displayName(name);
        err << kProgram << ": " << where << ": " << picture.error << "\n";
        return 1;
    }
    if (codeOnly) return printCode(picture.board, picture.offsets, colours, out);
    // Not reversed, unlike in playMoves: here the way back to the ordered cross is itself the
    // answer.
    const std::vector<int> moves = solvers.solve(stateFromBoard(picture.board, picture.offsets), colours);
    out << fill(tr("Movimientos hasta la posición ordenada: %s"), {std::to_string(moves.size())}) << "\n";
    out << operatorText(moves) << "\n";
    return 0;
}

// The position of a deal code, or of "hoy", the day's deal of the puzzle `colours` names.
int solveDeal(const std::string& text, bool colours, std::ostream& out, std::ostream& err, Solvers& solvers) {
    Deal deal;
    if (isDayDealWord(text)) {
        // The day is taken in UTC, so the deal does not depend on the local time zone.
        deal = dealOfTheDay(colours ? Puzzle::ColourGroups : Puzzle::Numbers, todayUtc());
    } else {
        const DealCodeReading reading = readDealCode(text);
        // A code that cannot be read is part of the command line itself, so it counts as a usage
        // error with status 2, while a bad picture in a file gives 1.
        if (!reading.deal) return usageError(err, reading.error);
        // The check goes one way: a COLORES code is accepted without --colores, because the code
        // already says which puzzle it is.
        if (colours && reading.deal->puzzle != Puzzle::ColourGroups)
            return usageError(err, fill(tr("el código %s es de una partida de NUMEROS, no de COLORES"), {argumentQuoted(text)}));
        deal = *reading.deal;
    }
    // From here on the deal's own puzzle decides, not the option; for the day's deal the two
    // agree.
    const bool dealColours = deal.puzzle == Puzzle::ColourGroups;
    out << kPictureFrame << "\n";
    for (const std::string& row : pictureRows(deal.position)) out << row << "\n";
    out << kPictureFrame << "\n";
    out << fill(dealColours ? tr("Partida %s de COLORES") : tr("Partida %s de NUMEROS"), {*dealCode(deal)}) << "\n";
    const std::vector<int> moves = solvers.solve(stateFromBoard(deal.position, deal.offsets), dealColours);
    out << fill(tr("Movimientos hasta la posición ordenada: %s"), {std::to_string(moves.size())}) << "\n";
    out << operatorText(moves) << "\n";
    return 0;
}

// Reports each record as it is read and goes on after a faulty one, so a single run shows the
// faults of all the records it can reach. The recorded length is printed beside the shortest but
// not compared with it: a longer operator than needed does not change the status.
int checkRecordFile(const std::string& name, std::istream& in, std::ostream& out, std::ostream& err, Solvers& solvers) {
    InputSource source(name, in);
    if (source.openError()) return readFailure(err, name, source.openError());
    if (source.notRegular()) return notRegularFile(err, name);
    RecordFileReader records(source);
    // Turns false at the first faulty record and stays so; it decides the status once the rest
    // have been checked.
    bool sound = true;
    int count = 0;
    for (RecordEntry entry; records.next(entry);) {
        ++count;
        if (!entry.error.empty()) {
            // Flushed before writing to `err`, so that the message comes after the earlier records
            // when both streams go to the same place.
            out.flush();
            err << kProgram << ": "
                << fill(tr("%s, registro %s, línea %s: %s"),
                        {displayName(name), std::to_string(entry.number), std::to_string(entry.errorLine), entry.error})
                << "\n";
            sound = false;
            continue;
        }
        // Solved from the final board of the record and reversed, to be comparable with the
        // recorded operator, which starts at the ordered cross. The puzzle is always NUMEROS,
        // which is why runKovaSolve refuses --colores with a record file.
        const std::vector<int> shortest = reversedMoves(solvers.solve(stateFromBoard(entry.finalBoard, entry.finalOffsets), false));
        // TRANSLATORS: "Operador:" and the comment after it are quoted from the record.
        out << fill(tr("Registro %s (línea %s): Operador:%s"),
                    {std::to_string(entry.number), std::to_string(entry.firstLine), utf8FromCp437(entry.comment)})
            << "\n"
            << fill(tr("  longitud registrada: %s"), {std::to_string(entry.moveCount)}) << "\n"
            << fill(tr("  longitud mínima: %s"), {std::to_string(shortest.size())}) << "\n"
            << fill(tr("  operador mínimo: %s"), {shortest.empty() ? tr("(ninguno)") : operatorText(shortest)}) << "\n";
    }
    // A text here means that reading stopped early; the records before that point have already
    // been reported. A read error is told by its system text, any other stop by its line and
    // reason.
    if (!records.stopped().empty()) {
        out.flush();
        if (records.readError()) return readFailure(err, name, records.readError());
        err << kProgram << ": " << fill(tr("%s, línea %s: %s"), {displayName(name), std::to_string(records.stopLine()), records.stopped()})
            << "\n";
        return 1;
    }
    // `count` includes faulty records, so this message is for a file without a single record, not
    // for one in which all are wrong.
    if (count == 0) {
        err << kProgram << ": " << fill(tr("%s: no hay ningún registro"), {displayName(name)}) << "\n";
        return 1;
    }
    return sound ? 0 : 1;
}

// A template because the two puzzles are counted over spaces of different types. The callback
// writes one progress line per level to `err`, which keeps `out` for the final table.
template <class Space>
std::vector<std::uint64_t> countPositions(const Space& space, std::uint64_t start, std::ostream& err) {
    return census(space, start, workerCount(), [&err](int depth, std::uint64_t count, double seconds) {
        // Formatted in a stream of its own so that `fixed` and the precision do not stay set on
        // `err`; 12.34 seconds is shown as 12.3.
        std::ostringstream time;
        time << std::fixed << std::setprecision(1) << seconds;
        err << kProgram << ": "
            << fill(count == 1 ? tr("distancia %s: %s posición (%s s)") : tr("distancia %s: %s posiciones (%s s)"),
                    {std::to_string(depth), std::to_string(count), time.str()})
            << "\n"
            << std::flush;
    });
}

// Each entry of `counts` is the number of positions at the distance equal to its index, starting
// from the ordered position at 0.
int runCensus(bool colours, std::ostream& out, std::ostream& err) {
    std::vector<std::uint64_t> counts;
    if (colours) {
        const ColourSpace space;
        counts = countPositions(space, space.indexOf(orderedState(Puzzle::ColourGroups)), err);
    } else {
        const NumberedCensusSpace space;
        counts = countPositions(space, space.indexOf(orderedState(Puzzle::Numbers)), err);
    }
    std::uint64_t total = 0;
    out << fill(tr("Posiciones de %s por distancia a la posición ordenada"), {colours ? tr("COLORES") : tr("NUMEROS")}) << "\n";
    // TRANSLATORS: the headings of two columns of numbers, right-aligned, 9 and 12 characters wide.
    out << tr("distancia  posiciones") << "\n";
    // The widths are those of the heading: 9 for "distancia", 12 for two blanks and "posiciones".
    // setw lasts for one output, so it is set again for each number.
    for (std::size_t depth = 0; depth < counts.size(); ++depth) {
        out << std::setw(9) << depth << std::setw(12) << counts[depth] << "\n";
        total += counts[depth];
    }
    out << fill(tr("total: %s"), {std::to_string(total)}) << "\n";
    // Distances start at 0, so the greatest is one less than the number of levels: three levels
    // are distances 0, 1 and 2.
    out << fill(tr("distancia máxima (número de Dios): %s"), {std::to_string(counts.size() - 1)}) << "\n";
    return 0;
}

// The notes of kova-solve on standard error while its tables are got ready.
class LoggedTableEvents : public TableEvents {
public:
    // Keeps references to both arguments, so they must outlive it. StandardSolvers::solve passes
    // its own members and needs the object for just that call.
    LoggedTableEvents(std::ostream& log, const TableProgress& progress) : log_(log), progress_(progress) {}

    void building(const TableJob& job, BuildReason reason, const std::filesystem::path& file,
                  const std::string& detail) override {
        log_ << kProgram << ": ";
        // An empty path means that no folder is known at all. This case has to come before the
        // next one, which names the folder of `file`.
        if (reason == BuildReason::NotStorable && file.empty())
            log_ << fill(tr("preparando la tabla %s; no se puede guardar (no se conoce ninguna carpeta para guardarla: %s)"),
                         {job.name, detail});
        else if (reason == BuildReason::NotStorable)
            log_ << fill(tr("preparando la tabla %s; no se puede guardar en %s (%s)"), {job.name, file.parent_path().string(), detail});
        else if (reason == BuildReason::Damaged)
            log_ << fill(tr("la tabla %s está dañada; se prepara de nuevo"), {file.string()});
        else
            log_ << fill(tr("preparando la tabla %s (solo la primera vez)"), {job.name});
        log_ << "\n" << std::flush;
    }
    void level(const TableJob& job, int depth) override {
        // The progress function is optional and is empty by default; calling an empty
        // std::function would throw.
        if (progress_) progress_(job.name, depth);
    }
    // A warning only: nothing here stops the solve or changes the exit status.
    void notSaved(const TableJob& job, const std::filesystem::path& file) override {
        log_ << kProgram << ": "
             << fill(tr("aviso: no se pudo guardar la tabla %s en %s; se preparará otra vez la próxima vez"), {job.name, file.string()})
             << "\n";
    }

private:
    std::ostream& log_;
    const TableProgress& progress_;
};

}  // namespace

// `log` is held by reference and must live as long as the solvers, since notes may be written at
// any later first solve.
StandardSolvers::StandardSolvers(std::ostream& log, TableProgress progress) : log_(log), progress_(std::move(progress)) {}

// Each puzzle's solver is created when first asked for and kept, so just the first call for a
// puzzle pays for its tables. If getting them throws, the pointer stays empty and the next call
// tries again.
std::vector<int> StandardSolvers::solve(const CrossState& state, bool colours) {
    LoggedTableEvents events(log_, progress_);
    if (colours) {
        if (!colours_) colours_ = standardColourSolver(events);
        return colours_->solve(state);
    }
    if (!numbered_) numbered_ = standardNumberedSolver(events);
    return numbered_->solve(state);
}

std::optional<Language> requestedLanguage(const std::vector<std::string>& args) {
    return languageAskedFor(args, kLanguageOption);
}

// Reads all the arguments, checks that they ask for one mode with options that fit it, and hands
// over to that mode. An option given twice keeps its last value, while moves add up in the order
// given.
int runKovaSolve(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                 Solvers& solvers) {
    Request request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The conditional yields a new string in either case, and binding it to the reference
        // keeps it alive for the whole turn of the loop.
        const std::string& arg = args[i] == "--colors" ? std::string(kColoursOption.english) : args[i];
        // An option alone, or one that takes a value as "NAME=VALUE".
        const OptionRow* row = nullptr;
        // Declared outside the inner loop because its length is needed afterwards to find where
        // the value begins.
        std::string_view name;
        for (const OptionRow& option : kOptionRows) {
            name = option.name.givenIn(arg);
            // The name must be the whole argument unless the option takes a value. So
            // `--archivo=a.txt` matches, but `--censo=3` does not and ends as an unknown option.
            if (!name.empty() && (name.size() == arg.size() || !option.value.empty())) {
                row = &option;
                break;
            }
        }
        if (row) {
            std::string value;
            if (!row->value.empty()) {
                // In `--archivo=a.txt` the name has 9 characters, so the value starts at 10, after
                // the "=". With `--archivo=` the value is empty but still given. Otherwise the
                // next argument is taken whatever it starts with, which lets `--imagen -` mean
                // standard input.
                if (arg.size() > name.size()) value = arg.substr(name.size() + 1);
                else if (i + 1 == args.size()) return usageError(err, fill(tr(row->missing), {arg}));
                else value = args[++i];
            }
            // The row's action does nothing, because requestedLanguage deals with the language;
            // the value is checked here so that an unknown one is still refused.
            if (row->name.spanish == kLanguageOption.spanish && !languageOfCode(value))
                return usageError(err, fill(tr("idioma desconocido %s (los idiomas son es y en)"), {argumentQuoted(value)}));
            row->act(request, value);
            // --help and --version answer at once, whatever follows.
            if (request.help) {
                out << help();
                return 0;
            }
            if (request.version) {
                out << kProgram << " " << kVersion << "\n";
                return 0;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not come here: it is kept as a move, and playMoves refuses it as
            // unknown.
            return usageError(err, fill(tr("opción desconocida %s"), {argumentQuoted(arg)}));
        } else {
            // A quoted operator such as "x+ y+" counts as its moves.
            std::istringstream words(arg);
            for (std::string word; words >> word;) request.moves.push_back(word);
            // An empty or blank argument yields no words, so it is kept whole. It then counts as a
            // move and gets the message for an unknown one instead of vanishing.
            if (arg.find_first_not_of(" \t") == std::string::npos) request.moves.push_back(arg);
        }
    }
    // Finds an option by its Spanish name and gives the name that the messages should show for it.
    const auto shown = [](std::string_view spanish) {
        for (const OptionRow& row : kOptionRows)
            if (row.name.spanish == spanish) return std::string(row.name.shown());
        return std::string(spanish);
    };
    const Request& r = request;
    // Each mode adds 1. has_value() is asked, not whether the name is empty, so `--archivo=`
    // counts too. `--censo x+` adds up to 2 and is refused.
    const int modes = r.census + r.fileName.has_value() + r.gridName.has_value() + r.dealText.has_value() + !r.moves.empty();
    if (modes == 0) return usageError(err, tr("no se ha dado ningún movimiento ni ninguna orden"));
    if (modes > 1)
        return usageError(err, fill(tr("los movimientos, %s, %s, %s y %s no se pueden combinar"),
                                    {shown("--archivo"), shown("--imagen"), shown("--partida"), shown("--censo")}));
    if (r.codeOnly && (r.census || r.fileName || r.dealText))
        return usageError(err, fill(tr("%s se aplica a los movimientos y a %s"), {shown("--codigo"), shown("--imagen")}));
    if (r.fileName && r.colours)
        return usageError(err, fill(tr("%s no se aplica a %s: los registros son de NUMEROS"), {shown("--colores"), shown("--archivo")}));
    // Just one mode is set by now, so the order of these tests does not matter, and what is left
    // for playMoves has at least one move.
    if (r.census) return runCensus(r.colours, out, err);
    if (r.fileName) return checkRecordFile(*r.fileName, in, out, err, solvers);
    if (r.gridName) return solveGrid(*r.gridName, r.colours, r.codeOnly, in, out, err, solvers);
    if (r.dealText) return solveDeal(*r.dealText, r.colours, out, err, solvers);
    return playMoves(r.moves, r.colours, r.codeOnly, out, err, solvers);
}

}  // namespace kova::solve
