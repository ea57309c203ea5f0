#include "app/command_line.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "kova_version.h"
#include "language/charset.h"
#include "language/translate.h"
#include "puzzle/distance_deal.h"

namespace kova {

namespace {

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
           tr("Ratón:\n"
              "  un clic en una entrada del menú la elige; en el tablero, un clic a un lado\n"
              "  del centro desliza ese brazo un paso hacia ese lado, y arrastrar a lo largo\n"
              "  de un brazo lo desliza un paso por casilla; un clic en una tecla del panel\n"
              "  (A, S, O, G, ESC, P) hace lo que ella; en el cartel RESUELTO vale por Intro,\n"
              "  y en el pie de la ayuda, por Intro o Esc\n") +
           "\n" +
           tr("G pide un comentario y añade los movimientos, con las imágenes de la posición\n"
              "inicial y la final, al archivo kova.txt del directorio actual.\n") +
           "\n" +
           tr("Si el programa termina a mitad de una partida (se cierra el terminal, Ctrl+C,\n"
              "una señal SIGTERM), la partida se guarda en $XDG_STATE_HOME/kova/partida.txt\n"
              "y el siguiente arranque vuelve a ella tal como estaba.\n") +
           "\n" + tr("Opciones:\n") +
           tr("  --no-title, --sin-titulo  empieza en el menú, sin la animación del título\n") +
           tr("  --nueva                   empieza en el menú y olvida la partida guardada\n") +
           tr("  --pistas                  en NUMEROS y COLORES, la tecla P dice cuántos\n"
              "                            movimientos faltan y cuál es el siguiente\n") +
           tr("  --marcador                en NUMEROS y COLORES, los movimientos, el tiempo\n"
              "                            y, al resolver, el mínimo posible y las mejores\n"
              "                            marcas (guardadas en $XDG_STATE_HOME/kova)\n") +
           tr("  --partida CÓDIGO          juega en seguida la partida de ese código (ocho\n"
              "                            letras y cifras, como 3KPG-5X5X); Esc lleva al menú\n") +
           tr("  --partida hoy             NUMEROS y COLORES reparten la partida del día: la\n"
              "                            misma para todos en cada fecha (UTC)\n") +
           tr("  --distancia N             NUMEROS y COLORES reparten posiciones a N\n"
              "                            movimientos exactos de la ordenada, de 1 a 44 (en\n"
              "                            COLORES, 32 como mucho: más es 32)\n") +
           tr("  --sin-raton, --no-mouse   sin ratón: el terminal conserva su propia\n"
              "                            selección de texto (con el ratón activo,\n"
              "                            Mayús+arrastrar selecciona en casi todos)\n") +
           tr("  --simbolos                en COLORES, cada grupo lleva su marca en el\n"
              "                            centro de sus piezas\n") +
           tr("  --contraste               textos con más contraste con su fondo\n") +
           tr("  --sin-parpadeo            nada parpadea y el título se muestra quieto\n") +
           tr("  --lector                  el cursor del terminal sigue lo que se elige o\n"
              "                            se mueve, para los lectores de pantalla\n") +
           tr("  --idioma IDIOMA           el idioma de los textos: es (español) o en\n"
              "                            (inglés); sin él, el del entorno (LANGUAGE,\n"
              "                            LC_ALL, LC_MESSAGES, LANG), y si no, español\n") +
           tr("  -h, --help                muestra esta ayuda y termina\n") +
           tr("  --version                 muestra la versión y termina\n") + "\n" +
           tr("Necesita un terminal de 80 x 25 como mínimo. Más en kova(6).\n");
}

// A command-line word between angle quotes, as the user typed it (its control characters
// escaped).
std::string quoted(std::string_view text) { return "\u00ab" + escapeControls(text) + "\u00bb"; }

constexpr std::string_view kLanguageOption = "--idioma";

CommandLine usageError(std::string error) {
    CommandLine result;
    result.action = CommandAction::UsageError;
    result.error = std::move(error);
    return result;
}

// The value of an option that takes one: after "=" in the same word, or the next word.
// None when it is missing.
std::optional<std::string> optionValue(const std::string& arg, std::string_view name, const std::vector<std::string>& args,
                                       std::size_t& next) {
    if (arg.size() > name.size()) return arg.substr(name.size() + 1);
    if (next == args.size()) return std::nullopt;
    return args[next++];
}

// True when `arg` is the option `name`, alone or as "name=value".
bool isValueOption(const std::string& arg, std::string_view name) {
    return arg.starts_with(name) && (arg.size() == name.size() || arg[name.size()] == '=');
}

// --partida: a deal code or "hoy"; an empty text when sound, else what is wrong.
std::string readDealOption(const std::string& value, Options& options) {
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

// --distancia: a whole number from 1 to 44; an empty text when sound, else what is wrong.
std::string readDistanceOption(const std::string& value, Options& options) {
    int distance = 0;
    const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), distance);
    if (failure != std::errc() || end != value.data() + value.size() || distance < 1 || distance > kMaxDealDistance)
        return fill(tr("la distancia de --distancia es un número de 1 a %s, no %s"), {std::to_string(kMaxDealDistance), quoted(value)});
    options.distance = distance;
    return {};
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    // --help or --version asked for: the first of them, acted on once every argument is
    // known to be sound, so that a faulty one is refused wherever it stands.
    CommandAction asked = CommandAction::Run;
    bool optionsEnded = false;
    for (std::size_t next = 0; next < args.size();) {
        const std::string& arg = args[next++];
        const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (!isOption) return usageError(fill(tr("argumento inesperado %s"), {quoted(arg)}));
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            if (asked == CommandAction::Run) asked = CommandAction::ShowHelp;
        } else if (arg == "--version") {
            if (asked == CommandAction::Run) asked = CommandAction::ShowVersion;
        } else if (arg == "--no-title" || arg == "--sin-titulo") {
            result.options.showTitle = false;
        } else if (arg == "--nueva") {
            result.options.newGame = true;
        } else if (arg == "--pistas") {
            result.options.hints = true;
        } else if (arg == "--marcador") {
            result.options.score = true;
        } else if (arg == "--sin-raton" || arg == "--no-mouse") {
            result.options.mouse = false;
        } else if (isValueOption(arg, "--partida") || isValueOption(arg, "--distancia")) {
            const bool deal = isValueOption(arg, "--partida");
            const std::string_view name = deal ? "--partida" : "--distancia";
            const std::optional<std::string> value = optionValue(arg, name, args, next);
            if (!value)
                return usageError(deal ? fill(tr("falta el código de partida tras %s"), {name}) : fill(tr("falta la distancia tras %s"), {name}));
            const std::string error = deal ? readDealOption(*value, result.options) : readDistanceOption(*value, result.options);
            if (!error.empty()) return usageError(error);
        } else if (arg == "--simbolos") {
            result.options.symbols = true;
        } else if (arg == "--contraste") {
            result.options.contrast = true;
        } else if (arg == "--sin-parpadeo") {
            result.options.steady = true;
        } else if (arg == "--lector") {
            result.options.reader = true;
        } else if (isValueOption(arg, kLanguageOption)) {
            const std::optional<std::string> code = optionValue(arg, kLanguageOption, args, next);
            if (!code) return usageError(fill(tr("falta el idioma tras %s"), {kLanguageOption}));
            result.language = languageOfCode(*code);
            if (!result.language) return usageError(fill(tr("idioma desconocido %s (los idiomas son es y en)"), {quoted(*code)}));
        } else {
            return usageError(fill(tr("opción desconocida %s"), {quoted(arg)}));
        }
    }
    if (result.options.distance > 0 && (result.options.firstDeal || result.options.dealOfTheDay))
        return usageError(tr("--partida y --distancia no se pueden combinar"));
    result.action = asked;
    return result;
}

std::optional<Language> requestedLanguage(const std::vector<std::string>& args) {
    std::optional<Language> language;
    for (std::size_t next = 0; next < args.size();) {
        const std::string& arg = args[next++];
        if (arg == "--") break;
        if (!isValueOption(arg, kLanguageOption)) continue;
        if (const auto code = optionValue(arg, kLanguageOption, args, next))
            if (const auto sound = languageOfCode(*code)) language = sound;
    }
    return language;
}

std::string usageText() { return usage(); }

std::string versionText() { return std::string("kova ") + kVersion + "\n"; }

std::string usageErrorText(const std::string& error) {
    return "kova: " + error + "\n" + fill(tr("Pruebe %s para ver cómo se usa."), {quoted("kova --help")}) + "\n";
}

}  // namespace kova
