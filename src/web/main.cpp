#include <emscripten.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "language/language.h"
#include "language/translate.h"
#include "puzzle/deal_code.h"
#include "puzzle/distance_deal.h"
#include "puzzle/play_log.h"
#include "screens/screen_description.h"
#include "web/browser_device.h"
#include "hints/search_hints.h"
#include "web/browser_hints.h"
#include "web/loaded_catalogue.h"
#include "stores/browser_kept_game.h"
#include "stores/browser_record_file.h"
#include "stores/browser_history_store.h"
#include "stores/browser_score_store.h"
#include "app/statistics_command.h"

using namespace kova;

// Shows the text that the terminal build prints for --help, --version or a faulty argument;
// `error` for the last.
EM_JS(void, kova_web_show_message, (const char* text, int error), {
    Module.kovaPage.showMessage(UTF8ToString(text), error !== 0);
});
// Tells the page that the deal its address names cannot be played, and why.
EM_JS(void, kova_web_address_error, (const char* text), { Module.kovaPage.addressError(UTF8ToString(text)); });

// The value of a parameter of the page's address, in UTF-8 bytes (-1: there is none), and
// the value itself.
EM_JS(int, kova_web_address_length, (const char* name), {
    const value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    return value === null ? -1 : lengthBytesUTF8(value);
});
EM_JS(void, kova_web_address_value, (const char* name, char* buffer, int size), {
    stringToUTF8(new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "", buffer, size);
});
// The same for a parameter whose "+" is a "+" (the moves of ?jugadas=, "x+y-"), not the
// blank that a form's encoding makes of it.
EM_JS(int, kova_web_address_raw_length, (const char* name), {
    const wanted = UTF8ToString(name);
    for (const pair of window.location.search.slice(1).split("&")) {
        const at = pair.indexOf("=");
        if ((at < 0 ? pair : pair.slice(0, at)) !== wanted) continue;
        let value = at < 0 ? "" : pair.slice(at + 1);
        try { value = decodeURIComponent(value); } catch (error) {}
        return lengthBytesUTF8(value);
    }
    return -1;
});
EM_JS(void, kova_web_address_raw_value, (const char* name, char* buffer, int size), {
    const wanted = UTF8ToString(name);
    for (const pair of window.location.search.slice(1).split("&")) {
        const at = pair.indexOf("=");
        if ((at < 0 ? pair : pair.slice(0, at)) !== wanted) continue;
        let value = at < 0 ? "" : pair.slice(at + 1);
        try { value = decodeURIComponent(value); } catch (error) {}
        stringToUTF8(value, buffer, size);
        return;
    }
    stringToUTF8("", buffer, size);
});
// Tells the page the farthest a deal can lie (--distancia), for its distance control.
EM_JS(void, kova_web_offer_distances, (int most), { Module.kovaPage.dealDistances(most); });
// The browser's preferred languages, joined by commas.
EM_JS(void, kova_web_preferred_languages, (char* buffer, int size), {
    var preferred = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    stringToUTF8(preferred.join(","), buffer, size);
});

// The program's English catalogue, which the page fetches for an English page only: its
// length in UTF-8 bytes once it has come (-1: it did not load), then the text itself.
EM_ASYNC_JS(int, kova_web_catalogue_length, (), {
    Module.kovaCatalogue = await Module.kovaPage.catalogue();
    return Module.kovaCatalogue === null ? -1 : lengthBytesUTF8(Module.kovaCatalogue);
});
EM_JS(void, kova_web_catalogue_text, (char* buffer, int size), {
    stringToUTF8(Module.kovaCatalogue, buffer, size);
    delete Module.kovaCatalogue;
});

namespace {

constexpr int kLanguageBytes = 256;

// An English program waits for its catalogue (without it, its texts are the Spanish ones).
void loadCatalogue() {
    static bool loaded = false;
    if (currentLanguage() != Language::English || loaded) return;
    const int length = kova_web_catalogue_length();
    if (length < 0) return;
    loaded = true;
    std::string catalogue(static_cast<std::size_t>(length) + 1, '\0');
    kova_web_catalogue_text(catalogue.data(), length + 1);
    catalogue.resize(static_cast<std::size_t>(length));
    setEnglishCatalogue(std::move(catalogue));
}

// The value of a parameter of the page's address, or nothing.
std::optional<std::string> addressValue(const char* name) {
    const int length = kova_web_address_length(name);
    if (length < 0) return std::nullopt;
    std::string value(static_cast<std::size_t>(length) + 1, '\0');
    kova_web_address_value(name, value.data(), length + 1);
    value.resize(static_cast<std::size_t>(length));
    return value;
}

// The same, its "+" kept.
std::optional<std::string> rawAddressValue(const char* name) {
    const int length = kova_web_address_raw_length(name);
    if (length < 0) return std::nullopt;
    std::string value(static_cast<std::size_t>(length) + 1, '\0');
    kova_web_address_raw_value(name, value.data(), length + 1);
    value.resize(static_cast<std::size_t>(length));
    return value;
}

// Sets the language from the browser's preferred languages, and returns the command line
// with ?idioma= in it as --idioma (checked as the option is; one given as arg= wins).
std::vector<std::string> withPageLanguage(std::vector<std::string> args) {
    char buffer[kLanguageBytes] = {};
    kova_web_preferred_languages(buffer, kLanguageBytes);
    setLanguage(languageFromPreferences(buffer));
    if (const auto asked = addressValue("idioma"); asked && !requestedLanguage(args))
        args.insert(args.begin(), {"--idioma", *asked});
    return args;
}

BrowserDevice* pageDevice = nullptr;
ProgramState* runningProgram = nullptr;
GameKeeper* pageKeeper = nullptr;
BrowserHints* pageHints = nullptr;
HistoryKeeper* pageHistory = nullptr;
WorkerSearch* pageSearch = nullptr;
// The options as the page's controls have set them: the command line's at first, then each
// control's from the next game on; a program started again after FIN begins with them.
Options pageOptions;

// Sets one of the page's options, for the program running and the next one.
template <typename Value>
void setPageOption(Value Options::*option, Value value) {
    pageOptions.*option = value;
    if (runningProgram) runningProgram->options.*option = value;
}

// Hints on or off, from the game on screen on (the program looks again at once).
void useHints(bool on) {
    setPageOption(&Options::hints, on);
    if (on) {
        pageHints->start();
        pageSearch->prepare();
    }
    if (runningProgram) pageDevice->wakeUp();
}

// The text the terminal build prints instead of running, or none when the game runs; the
// statistics are those of `history`, what did not count after them.
std::string messageFor(const CommandLine& commandLine, HistoryKeeper& history) {
    switch (commandLine.action) {
        case CommandAction::Run: return {};
        case CommandAction::ShowHelp: return usageText();
        case CommandAction::ShowVersion: return versionText();
        case CommandAction::ShowStatistics: {
            const StatisticsOutput output = statisticsOutput(history, commandLine.statistics);
            return output.text + output.messages;
        }
        case CommandAction::UsageError: return usageErrorText(commandLine.error);
    }
    return {};
}

// What the page's address asks of the game beside its arg= parameters: ?partida=CODE (or
// hoy) and ?distancia=N, as the options --partida and --distancia, and with
// &jugadas=MOVES the review of those moves, as --repaso CODE MOVES. A link that names a
// deal goes straight into it (or its review), without the title. A deal code that cannot be read gives no
// option: the page says what is wrong with it (`error`, for a player, in the language in
// force) and the game starts at the menu.
struct AddressRequest {
    std::vector<std::string> arguments;
    bool namesDeal = false;
    std::string error;
};

AddressRequest addressRequest() {
    AddressRequest request;
    if (const auto code = addressValue("partida")) {
        request.namesDeal = true;
        const std::optional<std::string> moves = rawAddressValue("jugadas");
        const std::vector<std::string> arguments =
            moves ? std::vector<std::string>{"--repaso", *code, *moves} : std::vector<std::string>{"--partida=" + *code};
        const CommandLine reading = parseCommandLine(arguments);
        if (reading.action == CommandAction::UsageError)
            request.error = reading.error;
        else
            request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    }
    if (const auto distance = addressValue("distancia")) request.arguments.push_back("--distancia=" + *distance);
    return request;
}

}  // namespace

// The search worker has answered (page/kova-hints.js): the program looks again at once.
extern "C" EMSCRIPTEN_KEEPALIVE void kova_web_search_answered() {
    if (runningProgram) pageDevice->wakeUp();
}

// The page's score control: from the next NUMEROS or COLORES game on, the score is shown or not.
extern "C" EMSCRIPTEN_KEEPALIVE void kova_web_set_score(int on) { setPageOption(&Options::score, on != 0); }

// The page is hidden or goes away (pagehide, visibilitychange): the game on screen is kept in
// the page's storage, at once, before the browser may end the page. 0 when it could not be
// kept (the storage full or turned off), for the page to say so.
// Until the page is shown again, the game's clock is held: time hidden is no time played.
extern "C" EMSCRIPTEN_KEEPALIVE int kova_web_keep_game() {
    if (!pageKeeper || !runningProgram) return 1;
    ProgramState& program = *runningProgram;
    const bool kept = pageKeeper->keepNow(program.shown, program.game, program.score, program.screen.now());
    program.score.pause(program.screen.now());
    return kept ? 1 : 0;
}

// Whether the program waits for text typed (the comment prompt is open), for the page to
// give the focus to its text input, which an on-screen keyboard and an input method need.
extern "C" EMSCRIPTEN_KEEPALIVE int kova_web_text_wanted() {
    return runningProgram && runningProgram->shown.textWanted() ? 1 : 0;
}

// The page is shown again: the game goes on here, and what was kept of it is dropped, so that
// another page does not take it up meanwhile; it is kept again when this one is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void kova_web_game_shown() {
    if (pageKeeper) pageKeeper->forgetKept();
    if (runningProgram) runningProgram->score.goOn(runningProgram->screen.now());
}

// The statistics of the page's history, for its "Estadísticas" view: the figures as
// `kova --estadisticas json` writes them, or with `csv` the history itself, for its download.
// A text in the module's memory, valid until the next call; then kova_web_statistics_messages
// gives what kept part of the history from counting, in the language in force.
namespace {
StatisticsOutput lastStatistics;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* kova_web_statistics(int csv) {
    lastStatistics = {};
    if (pageHistory) lastStatistics = statisticsOutput(*pageHistory, csv ? StatisticsFormat::Csv : StatisticsFormat::Json);
    return lastStatistics.text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kova_web_statistics_messages() { return lastStatistics.messages.c_str(); }

// The result to share while the solved banner waits (the page's "Compartir"), as C shows
// it; empty when there is none. A text in the module's memory, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kova_web_result() {
    static std::string text;
    text.clear();
    const GameShown* game = runningProgram ? runningProgram->shown.get<GameShown>() : nullptr;
    if (game && game->solved && game->score) text = game->score->sharedResult;
    return text.c_str();
}

// The code of the last NUMEROS or COLORES deal of the program ("XXXX-XXXX"; empty before
// the first), for the page to share or deal again: a text in the module's memory, valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kova_web_deal_code() {
    static std::string code;
    code.clear();
    if (runningProgram && runningProgram->game.historyRule() == FullHistoryRule::KeepMove)
        code = dealCode(runningProgram->game.deal()).value_or("");
    return code.c_str();
}

// The moves of the NUMEROS or COLORES game just solved (or reviewed from a link), for the
// page to share its review (?partida=CODE&jugadas=MOVES): kova-solve's notation, the steps
// through the history in brackets; empty for any other game, and with the score off (the
// review comes with it). A text in the module's memory, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kova_web_review_moves() {
    static std::string moves;
    moves.clear();
    if (!runningProgram) return moves.c_str();
    const Game& game = runningProgram->game;
    const Options& options = runningProgram->options;
    if ((options.score || options.review) && game.historyRule() == FullHistoryRule::KeepMove && game.solvedByMove() &&
        !game.log().cut())
        moves = playLogText(game.log());
    return moves.c_str();
}

// The page's controls of the marks, the contrast and the distance of a deal: from the next
// game on (the contrast from the next text drawn).
extern "C" EMSCRIPTEN_KEEPALIVE void kova_web_set_symbols(int on) { setPageOption(&Options::symbols, on != 0); }

extern "C" EMSCRIPTEN_KEEPALIVE void kova_web_set_contrast(int on) {
    setPageOption(&Options::contrast, on != 0);
    if (runningProgram) runningProgram->screen.setLegibleText(on != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kova_web_set_distance(int distance) {
    setPageOption(&Options::distance, distance >= 1 && distance <= kMaxDealDistance ? distance : 0);
}

// The page's hints control: hints on or off in NUMEROS and COLORES, the game in progress too.
extern "C" EMSCRIPTEN_KEEPALIVE void kova_web_set_hints(int on) {
    if (pageHints) useHints(on != 0);
}

EM_JS(void, kova_web_connect_hints, (int on), {
    if (window.kovaHints) window.kovaHints.connect(function (hintsOn) { Module._kova_web_set_hints(hintsOn ? 1 : 0); }, on !== 0);
});

// The page passes the arg= parameters of its address as the command line, so that
// index.html?arg=--no-title starts at the menu, ?arg=--pistas with hints and ?arg=--marcador
// with the score; ?partida=CODE and ?distancia=N are --partida CODE and --distancia N, and
// a link with ?partida= starts without the title (see addressRequest). --help, --version
// and a faulty argument show the terminal's text on the page instead of the game. After FIN
// the page waits for a key and the program starts again from the beginning, as the page
// started it (title and all, or the address's deal), without reloading the page; the hints'
// tables and the hints control stay as they were.
//
// The language: --idioma (as arg=--idioma=en), else ?idioma=en, else the first of the
// browser's languages that the game speaks, else Spanish.
int main(int argc, char** argv) {
    kova_web_offer_distances(kMaxDealDistance);
    std::vector<std::string> args = withPageLanguage({argv + 1, argv + argc});
    if (const auto language = requestedLanguage(args)) setLanguage(*language);
    loadCatalogue();
    const AddressRequest address = addressRequest();
    args.insert(args.end(), address.arguments.begin(), address.arguments.end());
    CommandLine commandLine = parseCommandLine(args);
    BrowserScoreStore scoreStore;
    BrowserHistoryStore historyStore;
    HistoryKeeper history(historyStore, &scoreStore);
    pageHistory = &history;
    if (commandLine.action != CommandAction::Run) {
        kova_web_show_message(messageFor(commandLine, history).c_str(), commandLine.action == CommandAction::UsageError ? 1 : 0);
        return commandLine.action == CommandAction::UsageError ? kUsageErrorStatus : 0;
    }
    if (!address.error.empty()) kova_web_address_error(address.error.c_str());
    if (address.namesDeal) commandLine.options.showTitle = false;
    BrowserDevice device;
    pageDevice = &device;
    BrowserHints hints;
    WorkerSearch search;
    // The NUMEROS hints and the score's optimum do not wait the seconds of the tables' first
    // build: the search answers before them. The optimum asks for the tables only while
    // hints are on, so that the score alone gets none ready.
    TablesOrSearch hintsOrSearch(hints, search);
    TablesOrSearch optimum(hints, search, [] { return pageOptions.hints; });
    pageHints = &hints;
    pageSearch = &search;
    pageOptions = commandLine.options;
    useHints(commandLine.options.hints);
    kova_web_connect_hints(pageOptions.hints ? 1 : 0);
    BrowserKeptGame keptGame;
    GameKeeper keeper(keptGame);
    pageKeeper = &keeper;
    for (;;) {
        TextScreen screen(device);
        SeededRandom random;
        BrowserRecordFile records;
        ProgramState program{screen, random, records};
        program.options = pageOptions;
        program.hints = &hintsOrSearch;
        program.optimum = &optimum;
        program.history = &history;
        program.keeper = &keeper;
        program.distanceDeals = &hints;
        runningProgram = &program;
        device.setDescriber([&program] { return describeScreen(program.shown, program.game); });
        const int status = runKova(program);
        device.setDescriber({});
        runningProgram = nullptr;
        device.programEnded(status);
        device.waitForRestart();
    }
}
