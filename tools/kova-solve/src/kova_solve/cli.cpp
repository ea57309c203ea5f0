#include "kova_solve/cli.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

#include "kova_version.h"
#include "puzzle/deal_code.h"
#include "puzzle/layouts.h"
#include "record/display_text.h"
#include "record/picture.h"
#include "record/record_reader.h"
#include "record/record_text.h"
#include "solve/bfs.h"
#include "solve/spaces.h"
#include "solve/standard_tables.h"

namespace kova::solve {

namespace {

constexpr const char* kProgram = "kova-solve";

constexpr const char* kHelp =
    "Uso: kova-solve [--colours] MOVIMIENTO...\n"
    "     kova-solve --file ARCHIVO\n"
    "     kova-solve [--colours] --grid ARCHIVO\n"
    "     kova-solve [--colours] --partida C\u00d3DIGO|hoy\n"
    "     kova-solve --codigo [--colours] MOVIMIENTO... | --grid ARCHIVO\n"
    "     kova-solve --census [--colours]\n"
    "     kova-solve --help | --version\n"
    "\n"
    "Busca operadores m\u00ednimos de Kova: las series de movimientos m\u00e1s cortas que\n"
    "existen, con las mismas reglas que el juego.\n"
    "\n"
    "  MOVIMIENTO...    juega los movimientos desde la cruz ordenada, muestra la\n"
    "                   posici\u00f3n alcanzada y un operador m\u00ednimo que lleva a ella.\n"
    "  --file ARCHIVO   comprueba cada registro de un kova.txt del modo ESTUDIO y da\n"
    "                   su comentario, su longitud, la m\u00ednima y un operador m\u00ednimo.\n"
    "  --grid ARCHIVO   lee una posici\u00f3n (las seis filas de su imagen en kova.txt;\n"
    "                   - es la entrada est\u00e1ndar) y da los movimientos m\u00ednimos que la\n"
    "                   devuelven a la cruz ordenada.\n"
    "  --partida C\u00d3DIGO la posici\u00f3n de un c\u00f3digo de partida de kova (como\n"
    "                   3KPG-5X5X): la muestra y da los movimientos m\u00ednimos que la\n"
    "                   devuelven a la cruz ordenada. --partida hoy es la partida\n"
    "                   del d\u00eda de NUMEROS (con --colours, la de COLORES).\n"
    "  --codigo         da el c\u00f3digo de partida de la posici\u00f3n de los movimientos\n"
    "                   o de --grid, con el que kova --partida la reparte.\n"
    "  --colours        el rompecabezas de COLORES: las etiquetas 01 a 04 son los\n"
    "                   cuatro grupos de tres piezas iguales (tambi\u00e9n --colors\n"
    "                   o --colores).\n"
    "  --census         recorre todas las posiciones alcanzables y cuenta cu\u00e1ntas hay\n"
    "                   a cada distancia; la mayor es el n\u00famero de Dios.\n"
    "  --help           muestra esta ayuda.\n"
    "  --version        muestra la versi\u00f3n.\n"
    "\n"
    "Los archivos se leen en la p\u00e1gina de c\u00f3digos 437, como los escribe el juego,\n"
    "o en UTF-8, como los guarda un editor de textos; una l\u00ednea de m\u00e1s de 4096\n"
    "bytes detiene la lectura.\n"
    "\n"
    "Movimientos: x- lleva el brazo horizontal a la izquierda, x+ a la derecha;\n"
    "y+ lleva el brazo vertical hacia arriba, y- hacia abajo.\n"
    "Con MOVIMIENTO y con --grid, la \u00faltima l\u00ednea de la salida es el operador solo,\n"
    "sus movimientos separados por un blanco (una l\u00ednea vac\u00eda si no hace falta\n"
    "ninguno).\n"
    "\n"
    "Las tablas de distancias se guardan en $XDG_CACHE_HOME/kova (o ~/.cache/kova);\n"
    "si faltan o est\u00e1n da\u00f1adas se preparan de nuevo.\n"
    "\n"
    "Estado de salida: 0 si todo fue bien; 1 si una entrada es err\u00f3nea (con --file,\n"
    "si lo es alg\u00fan registro); 2 si la orden est\u00e1 mal escrita.\n";

// A command-line word between angle quotes, as the user typed it.
std::string argumentQuoted(std::string_view text) { return "\u00ab" + std::string(text) + "\u00bb"; }

std::string operatorText(const std::vector<int>& moves) {
    std::string text;
    for (int move : moves) {
        if (!text.empty()) text += ' ';
        text += moveName(move);
    }
    return text;
}

std::string movesCount(std::size_t count) { return std::to_string(count) + (count == 1 ? " movimiento" : " movimientos"); }

// An opened input: a file by its descriptor, or the command's standard input.
class InputSource : public ByteSource {
public:
    InputSource(const std::string& name, std::istream& in) : in_(name == "-" ? &in : nullptr) {
        if (!in_) {
            fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
            if (fd_ < 0) openError_ = errno;
        }
    }
    ~InputSource() override {
        if (fd_ >= 0) ::close(fd_);
    }
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    // The errno of a failed open, 0 when the input is open.
    int openError() const { return openError_; }

    long read(char* buffer, std::size_t size) override {
        if (!in_) return static_cast<long>(::read(fd_, buffer, size));
        if (in_->bad()) return fail();
        errno = 0;
        in_->read(buffer, static_cast<std::streamsize>(size));
        // A read error from the stream buffer (a directory on standard input) leaves errno set.
        if (in_->bad()) return fail();
        return static_cast<long>(in_->gcount());
    }

private:
    long fail() {
        if (errno == 0) errno = EIO;
        return -1;
    }

    std::istream* in_;
    int fd_ = -1;
    int openError_ = 0;
};

std::string displayName(const std::string& name) { return name == "-" ? "(entrada est\u00e1ndar)" : name; }

int readFailure(std::ostream& err, const std::string& name, int error) {
    err << kProgram << ": no se puede leer " << argumentQuoted(displayName(name)) << ": " << std::strerror(error) << "\n";
    return 1;
}

int tooLongLine(std::ostream& err, const std::string& name, std::size_t line, const std::string& start) {
    err << kProgram << ": " << displayName(name) << ", l\u00ednea " << line << ": la l\u00ednea tiene m\u00e1s de "
        << RecordTextReader::kMaxRecordLineBytes << " bytes (empieza por " << inQuotes(start) << ")\n";
    return 1;
}

int usageError(std::ostream& err, const std::string& message) {
    err << kProgram << ": " << message << "\n"
        << "Pruebe " << argumentQuoted("kova-solve --help") << " para ver c\u00f3mo se usa.\n";
    return 2;
}

// The code of a position, alone on its line.
int printCode(const Board& board, const BarOffsets& offsets, bool colours, std::ostream& out) {
    out << *dealCode(Deal{colours ? Puzzle::ColourGroups : Puzzle::Numbers, board, offsets}) << "\n";
    return 0;
}

int playMoves(const std::vector<std::string>& moves, bool colours, bool codeOnly, std::ostream& out, std::ostream& err,
              Solvers& solvers) {
    Board board = boardFromGrid(layoutsOf(puzzleOf(colours)).start);
    BarOffsets offsets;
    int place = 0;
    for (const std::string& move : moves) {
        ++place;
        if (moveIndex(move) == kNoMove) {
            err << kProgram << ": movimiento desconocido " << argumentQuoted(move) << " en el lugar " << place
                << " (los movimientos son x-, x+, y+ e y-)\n";
            return 1;
        }
        if (!isMoveAllowed(move, offsets)) {
            const bool horizontal = move[0] == 'x';
            err << kProgram << ": el movimiento " << argumentQuoted(move) << " del lugar " << place << " no est\u00e1 permitido: el brazo "
                << (horizontal ? "horizontal" : "vertical") << " ya est\u00e1 en su extremo\n";
            return 1;
        }
        applyMove(board, offsets, move);
    }
    if (codeOnly) return printCode(board, offsets, colours, out);
    out << kPictureFrame << "\n";
    for (const std::string& row : pictureRows(board)) out << row << "\n";
    out << kPictureFrame << "\n";
    out << "Movimientos dados: " << moves.size() << "\n";
    const std::vector<int> shortest = reversedMoves(solvers.solve(stateFromBoard(board, offsets), colours));
    out << "Operador m\u00ednimo: " << movesCount(shortest.size()) << "\n";
    out << operatorText(shortest) << "\n";
    return 0;
}

int solveGrid(const std::string& name, bool colours, bool codeOnly, std::istream& in, std::ostream& out, std::ostream& err,
              Solvers& solvers) {
    InputSource source(name, in);
    if (source.openError()) return readFailure(err, name, source.openError());
    // The six position rows, with or without the frame lines around them.
    std::array<std::string, 6> rows;
    std::array<std::size_t, 6> lineOf{};
    std::size_t found = 0;
    RecordTextReader text(source);
    std::string raw;
    for (RecordTextReader::Status status; (status = text.next(raw)) != RecordTextReader::Status::End;) {
        if (status == RecordTextReader::Status::ReadError) return readFailure(err, name, text.errorNumber());
        if (status == RecordTextReader::Status::LineTooLong) return tooLongLine(err, name, text.lineNumber(), raw);
        convertFromEditor(raw);
        std::string& line = raw;
        line.erase(line.find_last_not_of(" \t") + 1);
        if (line.empty() || line == kPictureFrame) continue;
        if (found < rows.size()) {
            rows[found] = line;
            lineOf[found] = text.lineNumber();
        }
        ++found;
    }
    if (found != rows.size()) {
        err << kProgram << ": " << displayName(name) << ": se esperaban las seis filas de la imagen de una posici\u00f3n y hay "
            << found << "\n";
        return 1;
    }
    const PictureResult picture = readPicture(rows, colours);
    if (!picture.ok) {
        err << kProgram << ": " << displayName(name);
        if (picture.row) err << ", l\u00ednea " << lineOf[static_cast<std::size_t>(picture.row - 1)];
        err << ": " << picture.error << "\n";
        return 1;
    }
    if (codeOnly) return printCode(picture.board, picture.offsets, colours, out);
    const std::vector<int> moves = solvers.solve(stateFromBoard(picture.board, picture.offsets), colours);
    out << "Movimientos hasta la posici\u00f3n ordenada: " << moves.size() << "\n";
    out << operatorText(moves) << "\n";
    return 0;
}

// The position of a deal code, or of "hoy", the day's deal of the puzzle `colours` names.
int solveDeal(const std::string& text, bool colours, std::ostream& out, std::ostream& err, Solvers& solvers) {
    Deal deal;
    if (isDayDealWord(text)) {
        deal = dealOfTheDay(colours ? Puzzle::ColourGroups : Puzzle::Numbers, todayUtc());
    } else {
        const DealCodeReading reading = readDealCode(text);
        if (!reading.deal) return usageError(err, reading.error);
        if (colours && reading.deal->puzzle != Puzzle::ColourGroups)
            return usageError(err, "el c\u00f3digo " + argumentQuoted(text) + " es de una partida de NUMEROS, no de COLORES");
        deal = *reading.deal;
    }
    const bool dealColours = deal.puzzle == Puzzle::ColourGroups;
    out << kPictureFrame << "\n";
    for (const std::string& row : pictureRows(deal.position)) out << row << "\n";
    out << kPictureFrame << "\n";
    out << "Partida " << *dealCode(deal) << " de " << (dealColours ? "COLORES" : "NUMEROS") << "\n";
    const std::vector<int> moves = solvers.solve(stateFromBoard(deal.position, deal.offsets), dealColours);
    out << "Movimientos hasta la posici\u00f3n ordenada: " << moves.size() << "\n";
    out << operatorText(moves) << "\n";
    return 0;
}

int checkRecordFile(const std::string& name, std::istream& in, std::ostream& out, std::ostream& err, Solvers& solvers) {
    InputSource source(name, in);
    if (source.openError()) return readFailure(err, name, source.openError());
    RecordFileReader records(source);
    bool sound = true;
    int count = 0;
    for (RecordEntry entry; records.next(entry);) {
        ++count;
        if (!entry.error.empty()) {
            out.flush();
            err << kProgram << ": " << displayName(name) << ", registro " << entry.number << ", l\u00ednea " << entry.errorLine
                << ": " << entry.error << "\n";
            sound = false;
            continue;
        }
        const std::vector<int> shortest = reversedMoves(solvers.solve(stateFromBoard(entry.finalBoard, entry.finalOffsets), false));
        out << "Registro " << entry.number << " (l\u00ednea " << entry.firstLine << "): Operador:" << utf8FromCp437(entry.comment) << "\n"
            << "  longitud registrada: " << entry.moveCount << "\n"
            << "  longitud m\u00ednima: " << shortest.size() << "\n"
            << "  operador m\u00ednimo: " << (shortest.empty() ? "(ninguno)" : operatorText(shortest)) << "\n";
    }
    if (!records.stopped().empty()) {
        out.flush();
        if (records.readError()) return readFailure(err, name, records.readError());
        err << kProgram << ": " << displayName(name) << ", l\u00ednea " << records.stopLine() << ": " << records.stopped() << "\n";
        return 1;
    }
    if (count == 0) {
        err << kProgram << ": " << displayName(name) << ": no hay ning\u00fan registro\n";
        return 1;
    }
    return sound ? 0 : 1;
}

template <class Space>
std::vector<std::uint64_t> countPositions(const Space& space, std::uint64_t start, std::ostream& err) {
    return census(space, start, workerCount(), [&err](int depth, std::uint64_t count, double seconds) {
        err << kProgram << ": distancia " << depth << ": " << count << (count == 1 ? " posici\u00f3n (" : " posiciones (") << std::fixed << std::setprecision(1)
            << seconds << " s)\n"
            << std::flush;
    });
}

int runCensus(bool colours, std::ostream& out, std::ostream& err) {
    std::vector<std::uint64_t> counts;
    if (colours) {
        const ColourSpace space;
        counts = countPositions(space, space.indexOf(orderedState(Puzzle::ColourGroups)), err);
    } else {
        const NumberedSpace space;
        counts = countPositions(space, space.indexOf(orderedState(Puzzle::Numbers)), err);
    }
    std::uint64_t total = 0;
    out << "Posiciones de " << (colours ? "COLORES" : "NUMEROS") << " por distancia a la posici\u00f3n ordenada\n";
    out << "distancia  posiciones\n";
    for (std::size_t depth = 0; depth < counts.size(); ++depth) {
        out << std::setw(9) << depth << std::setw(12) << counts[depth] << "\n";
        total += counts[depth];
    }
    out << "total: " << total << "\n";
    out << "distancia m\u00e1xima (n\u00famero de Dios): " << counts.size() - 1 << "\n";
    return 0;
}

// The notes of kova-solve on standard error while its tables are got ready.
class LoggedTableEvents : public TableEvents {
public:
    LoggedTableEvents(std::ostream& log, const TableProgress& progress) : log_(log), progress_(progress) {}

    void building(const TableJob& job, BuildReason reason, const std::filesystem::path& file,
                  const std::string& detail) override {
        log_ << kProgram << ": ";
        if (reason == BuildReason::NotStorable)
            log_ << "preparando la tabla " << job.name << "; no se puede guardar"
                 << (file.empty() ? "" : " en " + file.parent_path().string()) << " ("
                 << (file.empty() ? "no se conoce ninguna carpeta para guardarla: " : "") << detail << ")";
        else if (reason == BuildReason::Damaged)
            log_ << "la tabla " << file.string() << " est\u00e1 da\u00f1ada; se prepara de nuevo";
        else
            log_ << "preparando la tabla " << job.name << " (solo la primera vez)";
        log_ << "\n" << std::flush;
    }
    void level(const TableJob& job, int depth) override {
        if (progress_) progress_(job.name, depth);
    }
    void notSaved(const TableJob& job, const std::filesystem::path& file) override {
        log_ << kProgram << ": aviso: no se pudo guardar la tabla " << job.name << " en " << file.string()
             << "; se preparar\u00e1 otra vez la pr\u00f3xima vez\n";
    }

private:
    std::ostream& log_;
    const TableProgress& progress_;
};

}  // namespace

StandardSolvers::StandardSolvers(std::ostream& log, TableProgress progress) : log_(log), progress_(std::move(progress)) {}

std::vector<int> StandardSolvers::solve(const CrossState& state, bool colours) {
    LoggedTableEvents events(log_, progress_);
    if (colours) {
        if (!colours_) colours_ = standardColourSolver(events);
        return colours_->solve(state);
    }
    if (!numbered_) numbered_ = standardNumberedSolver(events);
    return numbered_->solve(state);
}

int runKovaSolve(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                 Solvers& solvers) {
    bool colours = false;
    bool census = false;
    bool codeOnly = false;
    // Given or not: an empty name is still a name (of no file that can be read).
    std::optional<std::string> fileName;
    std::optional<std::string> gridName;
    std::optional<std::string> dealText;
    std::vector<std::string> moves;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << kHelp;
            return 0;
        }
        if (arg == "--version") {
            out << kProgram << " " << kVersion << "\n";
            return 0;
        }
        if (arg == "--colours" || arg == "--colors" || arg == "--colores") {
            colours = true;
        } else if (arg == "--census") {
            census = true;
        } else if (arg == "--codigo" || arg == "--code") {
            codeOnly = true;
        } else if (arg == "--partida") {
            if (i + 1 == args.size()) return usageError(err, "falta el c\u00f3digo de partida tras --partida");
            dealText = args[++i];
        } else if (arg == "--file" || arg == "--grid") {
            if (i + 1 == args.size()) return usageError(err, "falta el nombre del archivo tras " + arg);
            (arg == "--file" ? fileName : gridName) = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError(err, "opci\u00f3n desconocida " + argumentQuoted(arg));
        } else {
            // A quoted operator such as "x+ y+" counts as its moves.
            std::istringstream words(arg);
            for (std::string word; words >> word;) moves.push_back(word);
            if (arg.find_first_not_of(" \t") == std::string::npos) moves.push_back(arg);
        }
    }
    const int modes = census + fileName.has_value() + gridName.has_value() + dealText.has_value() + !moves.empty();
    if (modes == 0) return usageError(err, "no se ha dado ning\u00fan movimiento ni ninguna orden");
    if (modes > 1) return usageError(err, "los movimientos, --file, --grid, --partida y --census no se pueden combinar");
    if (codeOnly && (census || fileName || dealText))
        return usageError(err, "--codigo se aplica a los movimientos y a --grid");
    if (fileName && colours) return usageError(err, "--colours no se aplica a --file: los registros son de NUMEROS");
    if (census) return runCensus(colours, out, err);
    if (fileName) return checkRecordFile(*fileName, in, out, err, solvers);
    if (gridName) return solveGrid(*gridName, colours, codeOnly, in, out, err, solvers);
    if (dealText) return solveDeal(*dealText, colours, out, err, solvers);
    return playMoves(moves, colours, codeOnly, out, err, solvers);
}

}  // namespace kova::solve
