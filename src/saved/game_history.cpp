#include "saved/game_history.h"

#include <algorithm>
#include <array>

#include "console/screen_text.h"
#include "puzzle/deal_code.h"
#include "puzzle/distance_deal.h"
#include "saved/state_number.h"

namespace kova {

namespace {

constexpr std::size_t kFields = 9;
// Far beyond any real game, so that a damaged number is refused rather than believed.
constexpr long long kMostMoves = 1'000'000'000;
constexpr long long kLongestPlay = 100LL * 365 * 24 * 3600 * 1000;
constexpr std::string_view kSolvedWord = "si";
constexpr std::string_view kLeftWord = "no";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// `digits` decimal digits at `at` of `text`.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

void appendDigits(std::string& text, long long value, int digits) {
    std::string number = std::to_string(value);
    if (number.size() < static_cast<std::size_t>(digits))
        text.append(static_cast<std::size_t>(digits) - number.size(), '0');
    text += number;
}

// The fields of one line as RFC 4180 gives them: separated by commas, each either as it
// stands or between double quotes, a double quote inside written twice; nullopt for a line
// that is not so (a quote left open, a quote inside a bare field).
std::optional<std::vector<std::string>> csvFields(std::string_view line) {
    std::vector<std::string> fields(1);
    std::size_t at = 0;
    while (at <= line.size()) {
        std::string& field = fields.back();
        if (at < line.size() && line[at] == '"') {
            for (++at;; ++at) {
                if (at >= line.size()) return std::nullopt;
                if (line[at] != '"') {
                    field += line[at];
                } else if (at + 1 < line.size() && line[at + 1] == '"') {
                    field += '"';
                    ++at;
                } else {
                    break;
                }
            }
            ++at;  // past the closing quote
            if (at < line.size() && line[at] != ',') return std::nullopt;
        } else {
            const std::size_t end = std::min(line.find(',', at), line.size());
            field.assign(line.substr(at, end - at));
            if (field.find('"') != std::string::npos) return std::nullopt;
            at = end;
        }
        if (at >= line.size()) break;
        ++at;  // past the comma
        fields.emplace_back();
    }
    return fields;
}

// One game from the fields of its line, or nullopt when any of them is not as written.
std::optional<PlayedGame> gameOfFields(const std::vector<std::string>& fields) {
    if (fields.size() != kFields) return std::nullopt;
    PlayedGame game;
    const std::optional<std::chrono::sys_seconds> ended = readUtcTime(fields[0]);
    if (!ended) return std::nullopt;
    game.ended = *ended;
    if (fields[1] == puzzleWord(Puzzle::Numbers)) game.puzzle = Puzzle::Numbers;
    else if (fields[1] == puzzleWord(Puzzle::ColourGroups)) game.puzzle = Puzzle::ColourGroups;
    else return std::nullopt;
    // The code as the game writes it, of a deal of that puzzle.
    const DealCodeReading reading = readDealCode(fields[2]);
    if (!reading.deal || reading.deal->puzzle != game.puzzle || dealCode(*reading.deal) != fields[2])
        return std::nullopt;
    game.code = fields[2];
    const std::optional<DealOrigin> origin = originOfWord(fields[3]);
    if (!origin) return std::nullopt;
    game.origin = *origin;
    if (!fields[4].empty()) {
        const int farthest = game.puzzle == Puzzle::ColourGroups ? kColourGodsNumber : kNumberedGodsNumber;
        const std::optional<long long> optimum = readNumber(fields[4], farthest);
        if (!optimum) return std::nullopt;
        game.optimum = static_cast<int>(*optimum);
    }
    const std::optional<long long> moves = readNumber(fields[5], kMostMoves);
    const std::optional<long long> milliseconds = readNumber(fields[6], kLongestPlay);
    const std::optional<long long> hints = readNumber(fields[7], kMostMoves);
    if (!moves || !milliseconds || !hints) return std::nullopt;
    game.moves = *moves;
    game.milliseconds = *milliseconds;
    game.hints = *hints;
    if (fields[8] != kSolvedWord && fields[8] != kLeftWord) return std::nullopt;
    game.solved = fields[8] == kSolvedWord;
    // No game is solved in fewer moves than its deal's fewest.
    if (game.solved && game.optimum && game.moves < *game.optimum) return std::nullopt;
    return game;
}

bool isHeader(const std::vector<std::string>& fields) {
    std::string joined;
    for (const std::string& field : fields) joined.append(joined.empty() ? "" : ",").append(field);
    return joined == kHistoryHeader;
}

}  // namespace

std::string_view puzzleWord(Puzzle puzzle) { return puzzle == Puzzle::ColourGroups ? "COLORES" : "NUMEROS"; }

std::string utcTimeText(std::chrono::sys_seconds time) {
    using namespace std::chrono;
    const sys_days day = floor<days>(time);
    const hh_mm_ss<seconds> clock(time - day);
    std::string text = utcDateText(day);
    text += 'T';
    appendDigits(text, clock.hours().count(), 2);
    text += ':';
    appendDigits(text, clock.minutes().count(), 2);
    text += ':';
    appendDigits(text, clock.seconds().count(), 2);
    text += 'Z';
    return text;
}

std::string utcDateText(std::chrono::sys_days date) {
    const std::chrono::year_month_day day(date);
    std::string text;
    appendDigits(text, static_cast<int>(day.year()), 4);
    text += '-';
    appendDigits(text, static_cast<unsigned>(day.month()), 2);
    text += '-';
    appendDigits(text, static_cast<unsigned>(day.day()), 2);
    return text;
}

std::optional<std::chrono::sys_seconds> readUtcTime(std::string_view text) {
    using namespace std::chrono;
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const auto yearValue = digitsAt(text, 0, 4), monthValue = digitsAt(text, 5, 2), dayValue = digitsAt(text, 8, 2);
    const auto hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    if (!yearValue || !monthValue || !dayValue || !hour || !minute || !second || *hour > 23 || *minute > 59 ||
        *second > 59)
        return std::nullopt;
    const year_month_day date{year(*yearValue), month(static_cast<unsigned>(*monthValue)),
                              day(static_cast<unsigned>(*dayValue))};
    if (!date.ok()) return std::nullopt;
    return sys_days(date) + hours(*hour) + minutes(*minute) + seconds(*second);
}

std::string historyLine(const PlayedGame& game) {
    // None of the fields ever holds a comma, a quote or a line end: none is quoted.
    std::string line = utcTimeText(game.ended);
    for (const std::string_view field :
         {puzzleWord(game.puzzle), std::string_view(game.code), originWord(game.origin)}) {
        line += ',';
        line += field;
    }
    line += ',';
    if (game.optimum) line += std::to_string(*game.optimum);
    for (const long long number : {game.moves, game.milliseconds, game.hints}) {
        line += ',';
        line += std::to_string(number);
    }
    line += ',';
    line += game.solved ? kSolvedWord : kLeftWord;
    line += "\r\n";
    return line;
}

std::string historyText(std::span<const PlayedGame> games) {
    std::string text(kHistoryHeader);
    text += "\r\n";
    for (const PlayedGame& game : games) text += historyLine(game);
    return text;
}

HistoryReading readHistory(std::string_view text) {
    HistoryReading reading;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    long long number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) continue;  // nothing to count
        const std::optional<std::vector<std::string>> fields = csvFields(line);
        if (fields && number == 1 && isHeader(*fields)) continue;
        const std::optional<PlayedGame> game = fields ? gameOfFields(*fields) : std::nullopt;
        if (game) reading.games.push_back(*game);
        else reading.damagedLines.push_back(number);
    }
    return reading;
}

std::string textToAppend(std::optional<char> last, std::string_view line) {
    std::string text;
    if (!last) text = std::string(kHistoryHeader) + "\r\n";
    else if (*last != '\n') text = "\r\n";
    text += line;
    return text;
}

std::chrono::sys_seconds systemWallClock() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

HistoryReading HistoryKeeper::record(const PlayedGame& game) {
    notice_.clear();  // a notice is about this game
    held_.reset();    // the game held is this one, its optimum now known
    const bool kept = history_.append(historyLine(game));
    HistoryReading reading = read();
    // TRANSLATORS: a notice on row 25 of the game screen: at most 79 columns.
    if (!kept) notice_ = screenText("No se pudo guardar la partida en el historial.");
    if (!kept || history_.unreadable()) reading.games.push_back(game);
    return reading;
}

HistoryReading HistoryKeeper::read() {
    const std::optional<std::string> text = history_.read();
    if (!text) {
        // TRANSLATORS: a notice on row 25 of the game screen: at most 79 columns.
        if (history_.unreadable() && notice_.empty()) notice_ = screenText("No se puede leer el historial.");
        return {};
    }
    HistoryReading reading = readHistory(*text);
    if (!reading.damagedLines.empty() && notice_.empty()) {
        const std::string count = std::to_string(reading.damagedLines.size());
        notice_ = reading.damagedLines.size() == 1
                      // TRANSLATORS: a notice on row 25 of the game screen: at most 79 columns.
                      ? screenText("Una línea del historial está dañada y no cuenta.")
                      // TRANSLATORS: a notice on row 25 of the game screen, %s the number of lines
                      // (2 or more): at most 79 columns.
                      : fill(screenText("%s líneas del historial están dañadas y no cuentan."), {count});
    }
    return reading;
}

std::optional<ScoreBook> HistoryKeeper::earlierResults(bool setDamagedAside) {
    earlierFound_ = Earlier::None;
    if (!earlier_) return std::nullopt;
    const std::optional<std::string> text = earlier_->read();
    if (!text) {
        if (!earlier_->unreadable()) return std::nullopt;
        earlierFound_ = Earlier::Unreadable;
        // TRANSLATORS: a notice on row 25 of the game screen: at most 79 columns.
        if (notice_.empty()) notice_ = screenText("No se pueden leer las marcas de marcador.txt.");
        return std::nullopt;
    }
    if (std::optional<ScoreBook> book = readScoreBook(*text)) {
        earlierFound_ = Earlier::Sound;
        return book;
    }
    earlierFound_ = Earlier::Damaged;
    if (!setDamagedAside) return std::nullopt;
    const std::string aside = earlier_->setAside();
    if (notice_.empty())
        notice_ = aside.empty()
                      // TRANSLATORS: a notice on row 25 of the game screen: at most 79 columns.
                      ? screenText("El marcador estaba dañado; no cuenta.")
                      // TRANSLATORS: %s is the name the damaged file was given (marcador.txt.bad); the
                      // notice goes on row 25 of the game screen: at most 79 columns with the name.
                      : fill(screenText("El marcador estaba dañado; apartado en %s."), {aside});
    return std::nullopt;
}

void HistoryKeeper::flush() {
    if (!held_) return;
    const PlayedGame game = *held_;
    held_.reset();
    history_.append(historyLine(game));
}

}  // namespace kova
