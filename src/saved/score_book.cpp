/*
 * Keeps the clock and counters of a game in progress, and turns the best results into checked text
 * and back. The tally's time is a stored sum plus, while the clock runs, the stretch since a start
 * instant; stopping folds that stretch into the sum, and pausing is a stop that may go on later.
 * Writing puts a header first and a check line last. Reading verifies the check line before it
 * looks at a field, and one bad field refuses the whole text.
 */
#include "saved/score_book.h"

#include <algorithm>
#include <charconv>
#include <vector>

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
    // kLargestCount has 13 digits, so a longer word is out of range or padded with zeros; both are
    // refused.
    if (word.empty() || word.size() > 13) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < 0 || value > kLargestCount || word[0] == '+')
        return std::nullopt;
    return value;
}

// A count or "-".
std::optional<std::optional<long long>> readOptionalCount(std::string_view word) {
    // The outer optional tells whether the word could be read, the inner one whether a count is
    // known: "-" gives a filled outer and an empty inner, "x" an empty outer.
    if (word == "-") return std::optional<long long>();
    if (const auto value = readCount(word)) return std::optional<long long>(*value);
    return std::nullopt;
}

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        // find() gives npos after the last blank, which min() turns into the line's end. Two
        // blanks in a row give an empty word, so such a line fails the reader's count of four.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace

void ScoreTally::start(const Deal& deal, DealOrigin origin, Instant now) { resume(deal, origin, 0, 0, Duration{0}, now); }

void ScoreTally::resume(const Deal& deal, DealOrigin origin, int moves, long long hints, Duration played, Instant now) {
    deal_ = deal;
    origin_ = origin;
    moves_ = moves;
    hints_ = hints;
    playedBefore_ = played;
    since_ = now;
    running_ = true;
    paused_ = false;
}

void ScoreTally::stop(Instant now) {
    if (!running_) return;
    // The sum has to be taken while running_ is still true, as playedAt() leaves out the current
    // stretch once it is false.
    playedBefore_ = playedAt(now);
    running_ = false;
}

void ScoreTally::pause(Instant now) {
    if (!running_) return;
    stop(now);
    paused_ = true;
}

void ScoreTally::goOn(Instant now) {
    // Only a clock held by pause() goes on; pause() ignores one already stopped, so a solved game
    // stays stopped.
    if (!paused_) return;
    paused_ = false;
    since_ = now;
    running_ = true;
}

ScoreTally::Duration ScoreTally::playedAt(Instant now) const {
    if (!running_) return playedBefore_;
    // An instant earlier than since_ counts as no time, so the played time cannot shrink.
    return playedBefore_ + std::chrono::duration_cast<Duration>(std::max(now, since_) - since_);
}

long long ScoreTally::secondsAt(Instant now) const {
    return std::chrono::duration_cast<std::chrono::seconds>(playedAt(now)).count();
}

Instant ScoreTally::nextSecond(Instant now) const {
    if (!running_) return kNoDeadline;
    const Duration next = std::chrono::seconds(secondsAt(now) + 1);
    // With 2300 ms played, the next whole second is at 3000 ms, so the result lies 700 ms after
    // `now`.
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
    // `text` is also the body to fill in: with a check line present it shrinks to what lies before
    // it, otherwise it stays whole.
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
    // The header has to agree with the check line: a version 2 text that lost its check line is
    // refused here, not read as an unchecked one. Three lines are the header and one for each
    // puzzle.
    if (lines.front() != (check == CheckLine::Sound ? kBookHeader : kUncheckedHeader) || lines.size() > 3)
        return std::nullopt;
    ScoreBook book;
    bool seen[2] = {false, false};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> words = wordsOf(lines[i]);
        if (words.size() != 4) return std::nullopt;
        // Any word but COLORES is taken for Numbers at first; the comparison that follows refuses
        // it unless it really is NUMEROS.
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

// Expects a time of 0 or more. The first field is not padded, the later ones have two digits: 754
// gives "12:34", and 3723 gives 1 hour, 62 % 60 = 2 minutes and 3 seconds, "1:02:03".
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
