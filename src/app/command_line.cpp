#include "app/command_line.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "kova_version.h"
#include "puzzle/distance_deal.h"

namespace kova {

namespace {

constexpr const char* kUsage =
    "Uso: kova [OPCI\u00d3N]...\n"
    "\n"
    "Kova es un rompecabezas de cruz deslizante para el terminal: doce piezas\n"
    "en un hueco en forma de cruz, cuyos brazos horizontal y vertical se\n"
    "deslizan con las flechas y comparten las cuatro piezas del centro.\n"
    "NUMEROS y COLORES son los juegos de ordenar, ESTUDIO anota series de\n"
    "movimientos y AYUDA explica el juego.\n"
    "\n"
    "Teclas:\n"
    "  men\u00fa              arriba y abajo eligen, Intro entra; Esc o FIN termina\n"
    "  NUMEROS, COLORES  las flechas deslizan los brazos; A vuelve atr\u00e1s y S\n"
    "                    adelante por los movimientos; Esc vuelve al men\u00fa\n"
    "  ESTUDIO           lo mismo, y O vuelve a la cruz ordenada, G guarda los\n"
    "                    movimientos\n"
    "  AYUDA             Intro pasa la p\u00e1gina, Esc vuelve al men\u00fa\n"
    "\n"
    "Rat\u00f3n:\n"
    "  un clic en una entrada del men\u00fa la elige; en el tablero, un clic a un lado\n"
    "  del centro desliza ese brazo un paso hacia ese lado, y arrastrar a lo largo\n"
    "  de un brazo lo desliza un paso por casilla; un clic en una tecla del panel\n"
    "  (A, S, O, G, ESC, P) hace lo que ella; en el cartel RESUELTO vale por Intro,\n"
    "  y en el pie de la ayuda, por Intro o Esc\n"
    "\n"
    "G pide un comentario y a\u00f1ade los movimientos, con las im\u00e1genes de la posici\u00f3n\n"
    "inicial y la final, al archivo kova.txt del directorio actual.\n"
    "\n"
    "Opciones:\n"
    "  --no-title, --sin-titulo  empieza en el men\u00fa, sin la animaci\u00f3n del t\u00edtulo\n"
    "  --pistas                  en NUMEROS y COLORES, la tecla P dice cu\u00e1ntos\n"
    "                            movimientos faltan y cu\u00e1l es el siguiente\n"
    "  --partida C\u00d3DIGO          juega en seguida la partida de ese c\u00f3digo (ocho\n"
    "                            letras y cifras, como 3KPG-5X5X); Esc lleva al men\u00fa\n"
    "  --partida hoy             NUMEROS y COLORES reparten la partida del d\u00eda: la\n"
    "                            misma para todos en cada fecha (UTC)\n"
    "  --distancia N             NUMEROS y COLORES reparten posiciones a N\n"
    "                            movimientos exactos de la ordenada, de 1 a 44 (en\n"
    "                            COLORES, 32 como mucho: m\u00e1s es 32)\n"
    "  --sin-raton, --no-mouse   sin rat\u00f3n: el terminal conserva su propia\n"
    "                            selecci\u00f3n de texto (con el rat\u00f3n activo,\n"
    "                            May\u00fas+arrastrar selecciona en casi todos)\n"
    "  --simbolos                en COLORES, cada grupo lleva su marca en el\n"
    "                            centro de sus piezas\n"
    "  --contraste               textos con m\u00e1s contraste con su fondo\n"
    "  --sin-parpadeo            nada parpadea y el t\u00edtulo se muestra quieto\n"
    "  --lector                  el cursor del terminal sigue lo que se elige o\n"
    "                            se mueve, para los lectores de pantalla\n"
    "  -h, --help                muestra esta ayuda y termina\n"
    "  --version                 muestra la versi\u00f3n y termina\n"
    "\n"
    "Necesita un terminal de 80 x 25 como m\u00ednimo. M\u00e1s en kova(6).\n";

// A command-line word between angle quotes, as the user typed it.
std::string quoted(std::string_view text) { return "\u00ab" + std::string(text) + "\u00bb"; }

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
        return "la distancia de --distancia es un n\u00famero de 1 a " + std::to_string(kMaxDealDistance) + ", no " + quoted(value);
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
        if (!isOption) return usageError("argumento inesperado " + quoted(arg));
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            if (asked == CommandAction::Run) asked = CommandAction::ShowHelp;
        } else if (arg == "--version") {
            if (asked == CommandAction::Run) asked = CommandAction::ShowVersion;
        } else if (arg == "--no-title" || arg == "--sin-titulo") {
            result.options.showTitle = false;
        } else if (arg == "--pistas") {
            result.options.hints = true;
        } else if (arg == "--sin-raton" || arg == "--no-mouse") {
            result.options.mouse = false;
        } else if (isValueOption(arg, "--partida") || isValueOption(arg, "--distancia")) {
            const bool deal = isValueOption(arg, "--partida");
            const std::string_view name = deal ? "--partida" : "--distancia";
            const std::optional<std::string> value = optionValue(arg, name, args, next);
            if (!value) return usageError(std::string("falta ") + (deal ? "el c\u00f3digo de partida" : "la distancia") + " tras " + std::string(name));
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
        } else {
            return usageError("opci\u00f3n desconocida " + quoted(arg));
        }
    }
    if (result.options.distance > 0 && (result.options.firstDeal || result.options.dealOfTheDay))
        return usageError("--partida y --distancia no se pueden combinar");
    result.action = asked;
    return result;
}

std::string usageText() { return kUsage; }

std::string versionText() { return std::string("kova ") + kVersion + "\n"; }

std::string usageErrorText(const std::string& error) {
    return "kova: " + error + "\nPruebe " + quoted("kova --help") + " para ver c\u00f3mo se usa.\n";
}

}  // namespace kova
