#include "app/command_line.h"

#include <optional>
#include <string_view>
#include <utility>

#include "kova_version.h"
#include "language/translate.h"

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
           "\n" + tr("Opciones:\n") +
           tr("  --no-title, --sin-titulo  empieza en el menú, sin la animación del título\n") +
           tr("  --pistas                  en NUMEROS y COLORES, la tecla P dice cuántos\n"
              "                            movimientos faltan y cuál es el siguiente\n") +
           tr("  --sin-raton, --no-mouse   sin ratón: el terminal conserva su propia\n"
              "                            selección de texto (con el ratón activo,\n"
              "                            Mayús+arrastrar selecciona en casi todos)\n") +
           tr("  --idioma IDIOMA           el idioma de los textos: es (español) o en\n"
              "                            (inglés); sin él, el del entorno (LANGUAGE,\n"
              "                            LC_ALL, LC_MESSAGES, LANG), y si no, español\n") +
           tr("  -h, --help                muestra esta ayuda y termina\n") +
           tr("  --version                 muestra la versión y termina\n") + "\n" +
           tr("Necesita un terminal de 80 x 25 como mínimo. Más en kova(6).\n");
}

// A command-line word between angle quotes, as the user typed it.
std::string quoted(std::string_view text) { return "\u00ab" + std::string(text) + "\u00bb"; }

constexpr std::string_view kLanguageOption = "--idioma";

// The code that --idioma gives at args[i], as "--idioma CODE" (which takes the next argument
// too, moving i past it) or as "--idioma=CODE"; nothing when args[i] is no such option.
std::optional<std::string> languageCode(const std::vector<std::string>& args, std::size_t& i) {
    const std::string& arg = args[i];
    if (arg == kLanguageOption) {
        if (i + 1 == args.size()) return std::nullopt;
        return args[++i];
    }
    if (arg.starts_with(kLanguageOption) && arg.size() > kLanguageOption.size() && arg[kLanguageOption.size()] == '=')
        return arg.substr(kLanguageOption.size() + 1);
    return std::nullopt;
}

CommandLine usageError(std::string error) {
    CommandLine result;
    result.action = CommandAction::UsageError;
    result.error = std::move(error);
    return result;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    // --help or --version asked for: the first of them, acted on once every argument is
    // known to be sound, so that a faulty one is refused wherever it stands.
    CommandAction asked = CommandAction::Run;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
        } else if (arg == "--pistas") {
            result.options.hints = true;
        } else if (arg == "--sin-raton" || arg == "--no-mouse") {
            result.options.mouse = false;
        } else if (const auto code = languageCode(args, i)) {
            result.language = languageOfCode(*code);
            if (!result.language) return usageError(fill(tr("idioma desconocido %s (los idiomas son es y en)"), {quoted(*code)}));
        } else if (arg == kLanguageOption) {
            return usageError(fill(tr("falta el idioma tras %s"), {kLanguageOption}));
        } else {
            return usageError(fill(tr("opción desconocida %s"), {quoted(arg)}));
        }
    }
    result.action = asked;
    return result;
}

std::optional<Language> requestedLanguage(const std::vector<std::string>& args) {
    std::optional<Language> language;
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i)
        if (const auto code = languageCode(args, i)) language = languageOfCode(*code);
    return language;
}

std::string usageText() { return usage(); }

std::string versionText() { return std::string("kova ") + kVersion + "\n"; }

std::string usageErrorText(const std::string& error) {
    return "kova: " + error + "\n" + fill(tr("Pruebe %s para ver cómo se usa."), {quoted("kova --help")}) + "\n";
}

}  // namespace kova
