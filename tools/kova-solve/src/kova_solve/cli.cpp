#include "puzzle/layouts.h"
#include "kova_solve/cli.h"

#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <sstream>

#include "kova_solve/bfs.h"
#include "kova_solve/display_text.h"
#include "kova_solve/picture.h"
#include "kova_solve/record_file.h"
#include "kova_solve/table_cache.h"

namespace kova::solve {

namespace {

constexpr const char* kProgram = "kova-solve";

constexpr const char* kHelp =
    "Uso: kova-solve [--colours] MOVIMIENTO...\n"
    "     kova-solve --file ARCHIVO\n"
    "     kova-solve [--colours] --grid ARCHIVO\n"
    "     kova-solve --census [--colours]\n"
    "     kova-solve --help\n"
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
    "  --colours        el rompecabezas de COLORES: las etiquetas 01 a 04 son los\n"
    "                   cuatro grupos de tres piezas iguales.\n"
    "  --census         recorre todas las posiciones alcanzables y cuenta cu\u00e1ntas hay\n"
    "                   a cada distancia; la mayor es el n\u00famero de Dios.\n"
    "  --help           muestra esta ayuda.\n"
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

bool readWholeFile(const std::string& name, std::istream& in, std::string& bytes) {
    if (name == "-") {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    }
    std::ifstream file(name, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

std::string displayName(const std::string& name) { return name == "-" ? "(entrada est\u00e1ndar)" : name; }

int usageError(std::ostream& err, const std::string& message) {
    err << kProgram << ": " << message << "\n"
        << "Pruebe " << argumentQuoted("kova-solve --help") << " para ver c\u00f3mo se usa.\n";
    return 2;
}

int playMoves(const std::vector<std::string>& moves, bool colours, std::ostream& out, std::ostream& err,
              Solvers& solvers) {
    Board board = boardFromGrid(kLayouts[colours ? 2 : 1].start);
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
    out << kFrameLine << "\n";
    for (const std::string& row : pictureRows(board)) out << row << "\n";
    out << kFrameLine << "\n";
    out << "Movimientos dados: " << moves.size() << "\n";
    const std::vector<int> shortest = reversedMoves(solvers.solve(stateFromBoard(board, offsets), colours));
    out << "Operador m\u00ednimo: " << movesCount(shortest.size()) << "\n";
    out << operatorText(shortest) << "\n";
    return 0;
}

int solveGrid(const std::string& name, bool colours, std::istream& in, std::ostream& out, std::ostream& err,
              Solvers& solvers) {
    std::string bytes;
    if (!readWholeFile(name, in, bytes)) {
        err << kProgram << ": no se puede leer " << argumentQuoted(name) << "\n";
        return 1;
    }
    // The six position rows, with or without the frame lines around them.
    std::array<std::string, 6> rows;
    std::array<int, 6> lineOf{};
    std::size_t found = 0;
    const std::vector<std::string> lines = textLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        line.erase(line.find_last_not_of(" \t") + 1);
        if (line.empty() || line == kFrameLine) continue;
        if (found < rows.size()) {
            rows[found] = line;
            lineOf[found] = static_cast<int>(i + 1);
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
    const std::vector<int> moves = solvers.solve(picture.state, colours);
    out << "Movimientos hasta la posici\u00f3n ordenada: " << moves.size() << "\n";
    out << operatorText(moves) << "\n";
    return 0;
}

int checkRecordFile(const std::string& name, std::istream& in, std::ostream& out, std::ostream& err, Solvers& solvers) {
    std::string bytes;
    if (!readWholeFile(name, in, bytes)) {
        err << kProgram << ": no se puede leer " << argumentQuoted(name) << "\n";
        return 1;
    }
    const std::vector<RecordEntry> entries = readRecordFile(bytes);
    if (entries.empty()) {
        err << kProgram << ": " << displayName(name) << ": no hay ning\u00fan registro\n";
        return 1;
    }
    bool sound = true;
    for (const RecordEntry& entry : entries) {
        if (!entry.error.empty()) {
            out.flush();
            err << kProgram << ": " << displayName(name) << ", registro " << entry.number << ", l\u00ednea " << entry.errorLine
                << ": " << entry.error << "\n";
            sound = false;
            continue;
        }
        const std::vector<int> shortest = reversedMoves(solvers.solve(entry.finalState, false));
        out << "Registro " << entry.number << " (l\u00ednea " << entry.firstLine << "): Operador:" << utf8FromCp437(entry.comment) << "\n"
            << "  longitud registrada: " << entry.moves.size() << "\n"
            << "  longitud m\u00ednima: " << shortest.size() << "\n"
            << "  operador m\u00ednimo: " << (shortest.empty() ? "(ninguno)" : operatorText(shortest)) << "\n";
    }
    return sound ? 0 : 1;
}

template <class Space>
std::vector<std::uint64_t> countPositions(const Space& space, std::uint64_t start, std::ostream& err) {
    return census(space, start, workerCount(), [&err](int depth, std::uint64_t count, double seconds) {
        err << kProgram << ": distancia " << depth << ": " << count << " posiciones (" << std::fixed << std::setprecision(1)
            << seconds << " s)\n"
            << std::flush;
    });
}

int runCensus(bool colours, std::ostream& out, std::ostream& err) {
    std::vector<std::uint64_t> counts;
    if (colours) {
        const ColourSpace space;
        counts = countPositions(space, space.indexOf(orderedState(true)), err);
    } else {
        const NumberedSpace space;
        counts = countPositions(space, space.indexOf(orderedState(false)), err);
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

std::string tableName(const std::vector<std::uint8_t>& pieces) {
    std::string name = "patron";
    for (std::uint8_t piece : pieces) {
        name += '-';
        name += static_cast<char>('0' + (piece + 1) / 10);
        name += static_cast<char>('0' + (piece + 1) % 10);
    }
    return name;
}

// A table from the cache, or built and stored there when missing or damaged.
template <class Build>
std::vector<std::uint8_t> cachedTable(const std::string& name, std::uint64_t size, std::ostream& log, Build build) {
    const std::filesystem::path directory = cacheDirectory();
    const std::filesystem::path file = directory.empty() ? std::filesystem::path() : directory / (name + ".tbl");
    if (!file.empty()) {
        if (auto table = loadTable(file, name, size)) return std::move(*table);
    }
    std::error_code error;
    const bool existed = !file.empty() && std::filesystem::exists(file, error);
    log << kProgram << ": " << (existed ? "la tabla " + file.string() + " est\u00e1 da\u00f1ada; se prepara de nuevo" : "preparando la tabla " + name + " (solo la primera vez)") << "\n"
        << std::flush;
    std::vector<std::uint8_t> table = build();
    if (file.empty() || !saveTable(file, name, table))
        log << kProgram << ": aviso: no se pudo guardar la tabla " << name << (file.empty() ? "" : " en " + file.string())
            << "; se preparar\u00e1 otra vez la pr\u00f3xima vez\n";
    return table;
}

}  // namespace

std::vector<std::vector<std::uint8_t>> standardPatterns() { return {{0, 1, 2, 3, 4, 5, 6}, {5, 6, 7, 8, 9, 10, 11}}; }

StandardSolvers::StandardSolvers(std::ostream& log) : log_(log) {}

std::vector<int> StandardSolvers::solve(const CrossState& state, bool colours) {
    if (colours) {
        if (!colours_) {
            const ColourSpace space;
            colours_ = std::make_unique<ColourSolver>(
                cachedTable("colores", space.size(), log_, [] { return buildColourTable(workerCount()); }));
        }
        return colours_->solve(state);
    }
    if (!numbered_) {
        std::vector<PatternTable> tables;
        for (std::vector<std::uint8_t>& pieces : standardPatterns()) {
            PatternSpace space(pieces);
            std::vector<std::uint8_t> distances = cachedTable(tableName(pieces), space.size(), log_, [&space] {
                return distanceTable(space, space.goalIndex(), workerCount());
            });
            tables.push_back(PatternTable{std::move(space), std::move(distances)});
        }
        numbered_ = std::make_unique<NumberedSolver>(std::move(tables));
    }
    return numbered_->solve(state);
}

int runKovaSolve(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                 Solvers& solvers) {
    bool colours = false;
    bool census = false;
    std::string fileName;
    std::string gridName;
    std::vector<std::string> moves;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << kHelp;
            return 0;
        }
        if (arg == "--colours" || arg == "--colores") {
            colours = true;
        } else if (arg == "--census") {
            census = true;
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
    const int modes = census + !fileName.empty() + !gridName.empty() + !moves.empty();
    if (modes == 0) return usageError(err, "no se ha dado ning\u00fan movimiento ni ninguna orden");
    if (modes > 1) return usageError(err, "los movimientos, --file, --grid y --census no se pueden combinar");
    if (!fileName.empty() && colours) return usageError(err, "--colours no se aplica a --file: los registros son de NUMEROS");
    if (census) return runCensus(colours, out, err);
    if (!fileName.empty()) return checkRecordFile(fileName, in, out, err, solvers);
    if (!gridName.empty()) return solveGrid(gridName, colours, in, out, err, solvers);
    return playMoves(moves, colours, out, err, solvers);
}

}  // namespace kova::solve
