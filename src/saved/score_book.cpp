#include "saved/score_book.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "console/screen_text.h"
#include "saved/state_check.h"

namespace kova {

namespace {

// Version 2 ends with a check line (saved/state_check.h), so that a damaged file, even one
// cut at a line end, is refused whole; version 1, written without one, is still read.
constexpr std::string_view kBookHeader = "kova-marcador 2";
constexpr std::string_view kUncheckedHeader = "kova-marcador 1";
constexpr std::string_view kCheckLabel = "CHECK ";
constexpr long long kLargestCount = 1'000'000'000'000LL;  // far beyond any player's

constexpr std::string_view puzzleWord(Puzzle puzzle) { return puzzle == Puzzle::ColourGroups ? "COLORES" : "NUMEROS"; }

std::string countText(const std::optional<long long>& value) { return value ? std::to_string(*value) : "-"; }

// A count as written: decimal digits only, within kLargestCount.
std::optional<long long> readCount(std::string_view word) {
    if (word.empty() || word.size() > 13) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < 0 || value > kLargestCount || word[0] == '+')
        return std::nullopt;
    return value;
}

// A count or "-".
std::optional<std::optional<long long>> readOptionalCount(std::string_view word) {
    if (word == "-") return std::optional<long long>();
    if (const auto value = readCount(word)) return std::optional<long long>(*value);
    return std::nullopt;
}

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace

void ScoreTally::start(const Deal& deal, Instant now) { resume(deal, 0, Duration{0}, now); }

void ScoreTally::resume(const Deal& deal, int moves, Duration played, Instant now) {
    deal_ = deal;
    moves_ = moves;
    playedBefore_ = played;
    since_ = now;
    running_ = true;
}

void ScoreTally::stop(Instant now) {
    if (!running_) return;
    playedBefore_ = playedAt(now);
    running_ = false;
}

ScoreTally::Duration ScoreTally::playedAt(Instant now) const {
    if (!running_) return playedBefore_;
    return playedBefore_ + std::chrono::duration_cast<Duration>(std::max(now, since_) - since_);
}

long long ScoreTally::secondsAt(Instant now) const {
    return std::chrono::duration_cast<std::chrono::seconds>(playedAt(now)).count();
}

Instant ScoreTally::nextSecond(Instant now) const {
    if (!running_) return kNoDeadline;
    const Duration next = std::chrono::seconds(secondsAt(now) + 1);
    return std::max(now, since_) + (next - playedAt(now));
}

std::string scoreBookText(const ScoreBook& book) {
    // Built by hand rather than with a string stream, which would bring the whole of the
    // library's locale machinery into the browser's module.
    std::string text(kBookHeader);
    text += '\n';
    for (Puzzle puzzle : {Puzzle::Numbers, Puzzle::ColourGroups}) {
        const BestResults& best = book.of(puzzle);
        if (best.solved == 0) continue;
        text += std::string(puzzleWord(puzzle)) + ' ' + std::to_string(best.solved) + ' ' + countText(best.fewestExtra) +
                ' ' + countText(best.fastestSeconds) + '\n';
    }
    return withCheckLine(text, kCheckLabel);
}

std::optional<ScoreBook> readScoreBook(std::string_view text) {
    const CheckLine check = readCheckLine(text, kCheckLabel, text);
    if (check == CheckLine::Wrong || text.empty() || text.back() != '\n') return std::nullopt;
    text.remove_suffix(1);
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (lines.front() != (check == CheckLine::Sound ? kBookHeader : kUncheckedHeader) || lines.size() > 3)
        return std::nullopt;
    ScoreBook book;
    bool seen[2] = {false, false};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> words = wordsOf(lines[i]);
        if (words.size() != 4) return std::nullopt;
        const Puzzle puzzle = words[0] == puzzleWord(Puzzle::ColourGroups) ? Puzzle::ColourGroups : Puzzle::Numbers;
        if (words[0] != puzzleWord(puzzle) || seen[static_cast<int>(puzzle)]) return std::nullopt;
        seen[static_cast<int>(puzzle)] = true;
        const auto solved = readCount(words[1]);
        const auto extra = readOptionalCount(words[2]);
        const auto fastest = readOptionalCount(words[3]);
        if (!solved || *solved == 0 || !extra || !fastest) return std::nullopt;
        book.of(puzzle) = {*solved, *extra, *fastest};
    }
    return book;
}

std::optional<ScoreBook> BestResultsKeeper::load() {
    const std::optional<std::string> text = store_.read();
    if (!text && store_.unreadable()) {
        // TRANSLATORS: a notice on row 25 of the game screen: at most 79 columns.
        notice_ = screenText("No se puede leer el marcador; esta partida no cuenta.");
        return std::nullopt;
    }
    if (!text) return ScoreBook{};
    if (const auto book = readScoreBook(*text)) return *book;
    const std::string aside = store_.setAside();
    // TRANSLATORS: a notice on row 25 of the game screen: at most 79 columns with the name.
    notice_ = aside.empty() ? screenText("El marcador estaba dañado; empieza de nuevo.")
                            // TRANSLATORS: %s is the name the damaged file was given (marcador.txt.bad); the
                            // notice goes on row 25 of the game screen: at most 79 columns with the name.
                            : fill(screenText("El marcador estaba dañado; apartado en %s, empieza de nuevo."), {aside});
    return ScoreBook{};
}

void BestResultsKeeper::save(const ScoreBook& book) {
    // TRANSLATORS: a notice on row 25 of the game screen: at most 79 columns.
    if (!store_.write(scoreBookText(book))) notice_ = screenText("No se pudo guardar el marcador.");
}

template <class Change>
std::optional<BestResults> BestResultsKeeper::update(Puzzle puzzle, Change change) {
    // Read where no other program can write meanwhile, or one's solve would be lost.
    if (!store_.lock()) {
        notice_ = screenText("No se pudo guardar el marcador.");
        return std::nullopt;
    }
    std::optional<ScoreBook> book = load();
    if (book) {
        change(book->of(puzzle));
        save(*book);
    }
    store_.unlock();
    if (!book) return std::nullopt;
    return book->of(puzzle);
}

std::optional<BestResults> BestResultsKeeper::recordSolved(Puzzle puzzle, long long seconds) {
    notice_.clear();  // a notice is about this game's results
    return update(puzzle, [seconds](BestResults& best) {
        best.solved = std::min(best.solved + 1, kLargestCount);
        best.fastestSeconds = std::min(best.fastestSeconds.value_or(seconds), seconds);
    });
}

std::optional<BestResults> BestResultsKeeper::recordExtra(Puzzle puzzle, long long extra) {
    return update(puzzle, [extra](BestResults& best) {
        best.fewestExtra = std::min(best.fewestExtra.value_or(extra), extra);
        if (best.solved == 0) best.solved = 1;  // the file went missing since the game was counted
    });
}

std::string clockText(long long seconds) {
    std::string text;
    const auto twoDigits = [&text](long long value) {
        text += ':';
        text += static_cast<char>('0' + value / 10);
        text += static_cast<char>('0' + value % 10);
    };
    if (seconds < 3600) {
        text = std::to_string(seconds / 60);
    } else {
        text = std::to_string(seconds / 3600);
        twoDigits(seconds / 60 % 60);
    }
    twoDigits(seconds % 60);
    return text;
}

}  // namespace kova
