#include "app/command_line.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "kova_version.h"
#include "language/charset.h"
#include "language/command_options.h"
#include "language/translate.h"
#include "puzzle/board.h"
#include "puzzle/deal.h"
#include "puzzle/distance_deal.h"
#include "puzzle/play_log.h"

namespace kova {

namespace {

// A command-line word between quotation marks, as the user typed it (its control characters
// escaped).
std::string quoted(std::string_view text) { return quotedText(escapeControls(text)); }

// What an option does with the command line, given what follows it (for an option that
// takes a value) and the name it was given by; an empty text when sound, else what is wrong.
using OptionAction = std::string (*)(CommandLine& line, const std::string& value, std::string_view name);

// An option whose error for a missing value is empty may be left without one: a next word
// that is an option is not taken for it.
using OptionRow = CommandOption<OptionAction>;

// Sets one of the options that take nothing.
template <bool Options::*flag, bool value = true>
std::string setFlag(CommandLine& line, const std::string&, std::string_view) {
    line.options.*flag = value;
    return {};
}

template <CommandAction action>
std::string ask(CommandLine& line, const std::string&, std::string_view) {
    if (line.action == CommandAction::Run) line.action = action;  // the first asked for wins
    return {};
}

// --nueva: a new start drops the kept game and goes straight to the menu.
std::string startAnew(CommandLine& line, const std::string&, std::string_view) {
    line.options.newGame = true;
    line.options.showTitle = false;
    return {};
}

// --partida: a deal code, or "hoy" (or "today").
std::string readDealOption(CommandLine& line, const std::string& value, std::string_view) {
    Options& options = line.options;
    options.firstDeal.reset();
    options.dealOfTheDay = false;
    if (isDayDealWord(value)) {
        options.dealOfTheDay = true;
        return {};
    }
    DealCodeReading reading = readDealCode(value);
    if (!reading.deal) return reading.error;
    options.firstDeal = reading.deal;
    return {};
}

// --distancia: a whole number from 1 to 44.
std::string readDistanceOption(CommandLine& line, const std::string& value, std::string_view name) {
    int distance = 0;
    const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), distance);
    if (failure != std::errc() || end != value.data() + value.size() || distance < 1 || distance > kMaxDealDistance)
        return fill(tr("la distancia de %s es un número de 1 a %s, no %s"), {name, std::to_string(kMaxDealDistance), quoted(value)});
    line.options.distance = distance;
    return {};
}

// --estadisticas: the table, or csv or json.
std::string readStatisticsOption(CommandLine& line, const std::string& value, std::string_view) {
    if (value == "csv") line.statistics = StatisticsFormat::Csv;
    else if (value == "json") line.statistics = StatisticsFormat::Json;
    else if (!value.empty()) return fill(tr("formato desconocido %s (los formatos son csv y json)"), {quoted(value)});
    if (line.action == CommandAction::Run) line.action = CommandAction::ShowStatistics;
    return {};
}

// --repaso: a deal code and the moves of a solve of it, in kova-solve's notation (steps
// through the history in brackets, as the page's links write them).
std::string readReviewCode(CommandLine&, const std::string&, std::string_view) { return {}; }

std::string readReviewOption(CommandLine& line, const std::string& code, const std::string& moves, std::string_view name) {
    DealCodeReading reading = readDealCode(code);
    if (!reading.deal) return reading.error;
    if (moves.find_first_not_of(" \t") == std::string::npos) return fill(tr("faltan los movimientos tras %s"), {name});
    PlayLogReading log = readPlayLog(*reading.deal, moves);
    if (!log.log) return log.error;
    const Deal end = lastPosition(*log.log);
    if (!isSolved(end.position, orderedDeal(end.puzzle).position) || log.log->moves() == 0)
        // TRANSLATORS: a faulty command line: the moves of --repaso do not solve the deal of
        // its code (the moves and the code do not go together).
        return fill(tr("los movimientos no resuelven la partida %s: el código y los movimientos no casan"),
                    {*dealCode(*reading.deal)});
    line.options.review = std::move(log.log);
    return {};
}

std::string readLanguageOption(CommandLine& line, const std::string& value, std::string_view) {
    line.language = languageOfCode(value);
    if (!line.language) return fill(tr("idioma desconocido %s (los idiomas son es y en)"), {quoted(value)});
    return {};
}

// The options, in the order of the help. The help of each is written in words: the
// program fits it to the terminal's 80 columns.
constexpr OptionRow kOptionRows[] = {
    {{"--sin-titulo", "--no-title"}, "", N_("empieza en el menú, sin la animación del título"), "", setFlag<&Options::showTitle, false>},
    {{"--nueva", "--new"}, "", N_("empieza en el menú, sin el título, y olvida la partida guardada"), "", startAnew},
    {{"--pistas", "--hints"}, "",
     N_("en NUMEROS y COLORES, la tecla P dice cuántos movimientos faltan y cuál es el siguiente"), "", setFlag<&Options::hints>},
    {{"--marcador", "--score"}, "",
     N_("en NUMEROS y COLORES, los movimientos, el tiempo y, al resolver, el mínimo posible y las mejores marcas; "
        "cada partida terminada va al historial ($XDG_STATE_HOME/kova/historial.csv), y C comparte el resultado"),
     "", setFlag<&Options::score>},
    {{"--estadisticas", "--statistics"}, "[csv|json]",
     N_("muestra las estadísticas del historial de partidas ($XDG_STATE_HOME/kova/historial.csv) y termina: "
        "jugadas, resueltas, movimientos sobre el mínimo, el mejor tiempo, las medias de 5 y de 12 (sin la mejor "
        "ni la peor) y la racha de la partida del día; con csv, el historial mismo, y con json, las cifras"),
     "", readStatisticsOption},
    {{"--partida", "--deal"}, N_("CÓDIGO|hoy"),
     N_("juega en seguida la partida de ese código (ocho letras y cifras, como 3MYG-54JA), y Esc lleva al menú; con "
        "hoy, NUMEROS y COLORES reparten la partida del día, la misma para todos en cada fecha (UTC)"),
     N_("falta el código de partida tras %s"), readDealOption},
    {{"--distancia", "--distance"}, N_("N"),
     N_("NUMEROS y COLORES reparten posiciones a N movimientos exactos de la ordenada, de 1 a 44 (en COLORES, 32 "
        "como mucho: más es 32)"),
     N_("falta la distancia tras %s"), readDistanceOption},
    {{"--repaso", "--review"}, N_("CÓDIGO MOVIMIENTOS"),
     N_("muestra el repaso de una partida resuelta: la de ese código y esos movimientos (x-, x+, y+, y-, como los "
        "da kova-solve; entre paréntesis, los pasos por la historia); después, el menú"),
     N_("falta el código de partida tras %s"), readReviewCode},
    {{"--sin-raton", "--no-mouse"}, "",
     N_("sin ratón: el terminal conserva su propia selección de texto (con el ratón activo, Mayús+arrastrar "
        "selecciona en casi todos)"),
     "", setFlag<&Options::mouse, false>},
    {{"--simbolos", "--symbols"}, "", N_("en COLORES, cada grupo lleva su marca en el centro de sus piezas"), "",
     setFlag<&Options::symbols>},
    {{"--contraste", "--contrast"}, "", N_("textos con más contraste con su fondo"), "", setFlag<&Options::contrast>},
    {{"--sin-parpadeo", "--no-blink"}, "", N_("nada parpadea y el título se muestra quieto"), "", setFlag<&Options::steady>},
    {{"--lector", "--reader"}, "",
     N_("el cursor del terminal sigue lo que se elige o se mueve, para los lectores de pantalla"), "", setFlag<&Options::reader>},
    {{"--ventana", "--window"}, "",
     N_("juega en una ventana propia: la pantalla del PC a escala entera (F11 o Alt+Intro, pantalla completa, que "
        "se recuerda); Ctrl+V y el botón central del ratón pegan en el comentario"),
     "", setFlag<&Options::window>},
    {{"--idioma", "--language"}, N_("IDIOMA"),
     N_("el idioma de los textos: es (español) o en (inglés); sin él, el del entorno (LANGUAGE, LC_ALL, LC_MESSAGES, "
        "LANG), y si no, español"),
     N_("falta el idioma tras %s"), readLanguageOption},
    {{"--help", "--help", "-h"}, "", N_("muestra esta ayuda y termina"), "", ask<CommandAction::ShowHelp>},
    {{"--version", "--version"}, "", N_("muestra la versión y termina"), "", ask<CommandAction::ShowVersion>},
};

constexpr std::size_t kHelpColumn = 28;

const OptionRow& rowOf(OptionAction act) {
    for (const OptionRow& row : kOptionRows)
        if (row.act == act) return row;
    return kOptionRows[0];
}

std::string optionsHelp() {
    std::string help;
    for (const OptionRow& row : kOptionRows) {
        std::string option = row.name.inHelp();
        if (!row.value.empty()) option.append(" ").append(tr(row.value));
        help += optionHelp(option, tr(row.help), kHelpColumn);
    }
    return help;
}

// The usage, a paragraph or an option at a time, so that each is translated on its own.
std::string usage() {
    // TRANSLATORS: every line of the usage fits an 80-column terminal: at most 79 columns.
    return std::string(tr("Uso: kova [OPCIÓN]...\n")) + "\n" +
           tr("Kova es un rompecabezas de cruz deslizante para el terminal: doce piezas\n"
              "en un hueco en forma de cruz, cuyos brazos horizontal y vertical se\n"
              "deslizan con las flechas y comparten las cuatro piezas del centro.\n"
              "NUMEROS y COLORES son los juegos de ordenar, ESTUDIO anota series de\n"
              "movimientos y AYUDA explica el juego.\n") +
           "\n" +
           tr("Teclas:\n"
              "  menú              arriba y abajo eligen, Intro entra; Esc o FIN termina\n"
              "  NUMEROS, COLORES  las flechas deslizan los brazos; A vuelve atrás y S\n"
              "                    adelante por los movimientos; Esc vuelve al menú\n"
              "  ESTUDIO           lo mismo, y O vuelve a la cruz ordenada, G guarda los\n"
              "                    movimientos\n"
              "  AYUDA             Intro pasa la página, Esc vuelve al menú\n") +
           "\n" +
           tr("Con --marcador o --pistas, B vuelve por los movimientos a la última posición\n"
              "que aún estaba en un camino óptimo desde el reparto. Con --marcador, R en el\n"
              "cartel RESUELTO abre el repaso de la partida (como kova --repaso CÓDIGO\n"
              "MOVIMIENTOS): lo que faltaba tras cada movimiento en un gráfico, con los que\n"
              "no acercaron la cruz marcados; A y S (o izquierda y derecha) recorren los\n"
              "movimientos, arriba y abajo saltan a las marcas, O juega un camino óptimo\n"
              "paso a paso, Esc o Intro vuelve al menú. Un clic en B, R o C vale por la\n"
              "tecla.\n") +
           "\n" +
           tr("Ratón:\n"
              "  un clic en una entrada del menú la elige; en el tablero, un clic a un lado\n"
              "  del centro desliza ese brazo un paso hacia ese lado, y arrastrar a lo largo\n"
              "  de un brazo lo desliza un paso por casilla; un clic en una tecla del panel\n"
              "  (A, S, O, G, ESC, P) hace lo que ella; en el cartel RESUELTO vale por Intro,\n"
              "  y en el pie de la ayuda, por Intro o Esc\n") +
           "\n" +
           tr("Mando (en la ventana):\n"
              "  la cruceta o la palanca izquierda deslizan los brazos; A vale por Intro y B\n"
              "  por Esc, los botones superiores izquierdo y derecho por A y S, Y por P\n") +
           "\n" +
           tr("G pide un comentario y añade los movimientos, con las imágenes de la posición\n"
              "inicial y la final, al archivo kova.txt del directorio actual.\n") +
           "\n" +
           tr("Con --marcador, las mejores marcas son las de partidas del mismo tipo: al\n"
              "azar, a cada distancia, con código o la del día (las ya resueltas al\n"
              "repartirlas y las jugadas con pistas no cuentan). La racha es de días UTC\n"
              "seguidos, hasta hoy o ayer, en que se resolvió la partida de ese día.\n") +
           "\n" +
           tr("Si el programa termina a mitad de una partida (se cierra el terminal o la\n"
              "ventana, Ctrl+C, una señal SIGTERM), la partida se guarda en\n"
              "$XDG_STATE_HOME/kova/partida.txt y el siguiente arranque vuelve a ella tal\n"
              "como estaba.\n") +
           "\n" + tr("Opciones:\n") + optionsHelp() + "\n" +
           tr("Cada opción vale también con su nombre en inglés; kova(6) da los dos.\n") +
           tr("Necesita un terminal de 80 x 25 como mínimo. Más en kova(6).\n");
}

// Starts from a fresh CommandLine, so the options and the language read before the fault are
// dropped; the caller gets just the action and the text.
CommandLine usageError(std::string error) {
    CommandLine result;
    result.action = CommandAction::UsageError;
    result.error = std::move(error);
    return result;
}

// The option `arg` names, and the name it was given by; none for an unknown one.
const OptionRow* optionOf(const std::string& arg, std::string_view& name) {
    for (const OptionRow& row : kOptionRows) {
        name = row.name.givenIn(arg);
        if (name.empty()) continue;
        // "--name=value" only for an option that takes a value.
        if (name.size() == arg.size() || !row.value.empty()) return &row;
    }
    return nullptr;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    // --help or --version asked for: the first of them, acted on once every argument is
    // known to be sound, so that a faulty one is refused wherever it stands.
    bool optionsEnded = false;
    for (std::size_t next = 0; next < args.size();) {
        const std::string& arg = args[next++];
        const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (!isOption) return usageError(fill(tr("argumento inesperado %s"), {quoted(arg)}));
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string_view name;
        const OptionRow* row = optionOf(arg, name);
        if (!row) return usageError(fill(tr("opción desconocida %s"), {quoted(arg)}));
        std::string value;
        if (!row->value.empty()) {
            // After "=" in the same word, or the next word.
            const bool optional = row->missing.empty();
            if (arg.size() > name.size()) value = arg.substr(name.size() + 1);
            else if (next < args.size() && !(optional && args[next].starts_with('-'))) value = args[next++];
            else if (!optional) return usageError(fill(tr(row->missing), {name}));
        }
        std::string error;
        if (row->act == readReviewCode) {
            // Two words: the code, then the moves.
            if (next >= args.size()) return usageError(fill(tr("faltan los movimientos tras %s"), {name}));
            error = readReviewOption(result, value, args[next++], name);
        } else {
            error = row->act(result, value, name);
        }
        if (!error.empty()) return usageError(error);
    }
    if (result.options.distance > 0 && (result.options.firstDeal || result.options.dealOfTheDay))
        return usageError(fill(tr("%s y %s no se pueden combinar"),
                               {rowOf(readDealOption).name.shown(), rowOf(readDistanceOption).name.shown()}));
    if (result.options.review && (result.options.firstDeal || result.options.dealOfTheDay || result.options.distance > 0))
        return usageError(fill(tr("%s no se puede combinar con %s ni con %s"),
                               {rowOf(readReviewCode).name.shown(), rowOf(readDealOption).name.shown(),
                                rowOf(readDistanceOption).name.shown()}));
    return result;
}

std::optional<Language> requestedLanguage(const std::vector<std::string>& args) {
    return languageAskedFor(args, rowOf(readLanguageOption).name);
}

std::string usageText() { return usage(); }

std::string versionText() { return std::string("kova ") + kVersion + "\n"; }

// Adds the program's name, the hint line and the line ends itself, so `error` is passed in without
// them, as parseCommandLine leaves it.
std::string usageErrorText(const std::string& error) {
    return "kova: " + error + "\n" + fill(tr("Pruebe %s para ver cómo se usa."), {quoted("kova --help")}) + "\n";
}

}  // namespace kova
