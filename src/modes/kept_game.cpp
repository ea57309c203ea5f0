#include "modes/kept_game.h"

#include <charconv>
#include <vector>

#include "modes/comment_prompt.h"
#include "modes/state_check.h"
#include "ui/main_menu.h"

namespace kova {

namespace {

// The first line names the file, the second its version. A change to what is kept, or to
// what a field means, takes a new version: a file of another one is refused whole.
// Version 2 has the fields of version 1 and ends with a check line (modes/state_check.h),
// so that a damaged file is refused rather than taken up as another game; a file of
// version 1, written without one, is still read.
constexpr std::string_view kMagic = "kova-partida";
constexpr std::string_view kVersion = "2";
constexpr std::string_view kUncheckedVersion = "1";
constexpr std::string_view kCheckLabel = "CHECK:8:";

// Far beyond any real game, so that a damaged number is refused rather than believed.
constexpr long long kMostMovesMade = 1'000'000'000;
constexpr long long kLongestPlay = 100LL * 365 * 24 * 3600 * 1000;

constexpr std::string_view kModeNames[] = {"NUMEROS", "COLORES", "ESTUDIO"};

Puzzle puzzleOfMode(std::int16_t mode) { return mode == kModeColores ? Puzzle::ColourGroups : Puzzle::Numbers; }

// A cell value 0..12 as one character, "0".."9", "A".."C".
char cellCharacter(std::int16_t value) { return "0123456789ABC"[value]; }

std::optional<std::int16_t> cellValue(char character) {
    if (character >= '0' && character <= '9') return static_cast<std::int16_t>(character - '0');
    if (character >= 'A' && character <= 'C') return static_cast<std::int16_t>(character - 'A' + 10);
    return std::nullopt;
}

// A deal's position as the 36 cells of rows and columns 1..6, row by row, a slash and both
// offsets: "000000001200.../11".
std::string positionText(const Deal& deal) {
    std::string text;
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col) text += cellCharacter(deal.position[row][col]);
    text += '/';
    text += static_cast<char>('0' + deal.offsets.xOffset);
    text += static_cast<char>('0' + deal.offsets.yOffset);
    return text;
}

// A reachable deal of `puzzle` from positionText's form.
std::optional<Deal> readPosition(std::string_view text, Puzzle puzzle) {
    if (text.size() != 39 || text[36] != '/') return std::nullopt;
    Deal deal{puzzle, Board{}, BarOffsets{}};
    for (int i = 0; i < 36; ++i) {
        const std::optional<std::int16_t> value = cellValue(text[static_cast<std::size_t>(i)]);
        if (!value) return std::nullopt;
        deal.position[i / 6 + 1][i % 6 + 1] = *value;
    }
    const auto offset = [](char character) -> std::optional<std::int16_t> {
        if (character < '0' || character > '2') return std::nullopt;
        return static_cast<std::int16_t>(character - '0');
    };
    const std::optional<std::int16_t> x = offset(text[37]);
    const std::optional<std::int16_t> y = offset(text[38]);
    if (!x || !y) return std::nullopt;
    deal.offsets = {*x, *y};
    if (!isReachable(deal)) return std::nullopt;
    return deal;
}

std::string numberText(long long value) { return std::to_string(value); }

// A whole decimal number from 0 to `most`, without signs, blanks or leading zeros.
std::optional<long long> readNumber(std::string_view text, long long most) {
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > most) return std::nullopt;
    return value;
}

// The comment's code page 437 bytes in hexadecimal, so that the file stays plain ASCII
// (the page keeps it as a string).
std::string hexText(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        text += "0123456789ABCDEF"[value >> 4];
        text += "0123456789ABCDEF"[value & 15];
    }
    return text;
}

std::optional<std::string> readHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (error != std::errc() || end != text.data() + i + 2 || (text[i] >= 'a') || (text[i + 1] >= 'a'))
            return std::nullopt;
        bytes += static_cast<char>(value);
    }
    return bytes;
}

void addField(std::string& text, std::string_view key, std::string_view value) {
    text += key;
    text += ':';
    text += numberText(static_cast<long long>(value.size()));
    text += ':';
    text += value;
    text += '\n';
}

// The fields of a text, in order; nullopt when a line is not "KEY:length:value" with the
// value exactly that long, or the text does not end with a line end.
std::optional<std::vector<std::pair<std::string_view, std::string_view>>> readFields(std::string_view text) {
    std::vector<std::pair<std::string_view, std::string_view>> fields;
    while (!text.empty()) {
        const std::size_t keyEnd = text.find(':');
        if (keyEnd == std::string_view::npos || keyEnd == 0) return std::nullopt;
        const std::string_view key = text.substr(0, keyEnd);
        for (const char character : key)
            if (character < 'A' || character > 'Z') return std::nullopt;
        const std::size_t lengthEnd = text.find(':', keyEnd + 1);
        if (lengthEnd == std::string_view::npos) return std::nullopt;
        const std::optional<long long> length =
            readNumber(text.substr(keyEnd + 1, lengthEnd - keyEnd - 1), static_cast<long long>(text.size()));
        if (!length) return std::nullopt;
        const std::size_t valueStart = lengthEnd + 1;
        const auto valueLength = static_cast<std::size_t>(*length);
        if (text.size() < valueStart + valueLength + 1 || text[valueStart + valueLength] != '\n') return std::nullopt;
        fields.emplace_back(key, text.substr(valueStart, valueLength));
        text.remove_prefix(valueStart + valueLength + 1);
    }
    return fields;
}

// Replays `kept` into `game`; false at the first move the game refuses or that does not
// give a new entry.
bool replay(const KeptGame& kept, Game& game) {
    game.startFrom(kept.deal, kept.start,
                   kept.mode == kModeEstudio ? FullHistoryRule::DropMove : FullHistoryRule::KeepMove);
    for (std::size_t i = 0; i < kept.moves.size(); i += 2) {
        const Action move = moveAction(std::string_view(kept.moves).substr(i, 2));
        if (move == Action::None || game.apply(move).outcome != Outcome::Moved) return false;
    }
    while (game.history().current() > kept.current)
        if (game.apply(Action::StepBack).outcome != Outcome::SteppedBack) return false;
    return game.history().current() == kept.current;
}

bool validComment(std::string_view comment) {
    if (comment.size() > static_cast<std::size_t>(kCommentMaxLength)) return false;
    for (const char character : comment)
        if (static_cast<unsigned char>(character) < 32) return false;
    return true;
}

}  // namespace

KeptGame keptGameOf(std::int16_t mode, const Game& game) {
    KeptGame kept;
    kept.mode = mode;
    const MoveHistory& history = game.history();
    const Snapshot& first = history.entry(0);
    kept.start.puzzle = game.puzzle();
    for (int i = 0; i < 36; ++i) kept.start.position[i / 6 + 1][i % 6 + 1] = first.board[static_cast<std::size_t>(i)];
    kept.start.offsets = {first.xOffset, first.yOffset};
    kept.deal = game.deal();
    for (int entry = 1; entry <= history.last(); ++entry) kept.moves += history.entry(entry).opText();
    kept.current = history.current();
    return kept;
}

std::string keptGameText(const KeptGame& kept) {
    std::string text;
    addField(text, "SAVEFILE", kMagic);
    addField(text, "VERSION", kVersion);
    addField(text, "MODE", kModeNames[kept.mode - kModeNumeros]);
    addField(text, "DEAL", positionText(kept.deal));
    addField(text, "START", positionText(kept.start));
    addField(text, "MOVES", kept.moves);
    addField(text, "CURRENT", numberText(kept.current));
    addField(text, "LAST", numberText(static_cast<long long>(kept.moves.size() / 2)));
    addField(text, "MADE", numberText(kept.movesMade));
    addField(text, "PLAYED", numberText(kept.playedMilliseconds));
    if (kept.hintShown) addField(text, "HINT", "1");
    if (kept.comment) addField(text, "PROMPT", hexText(*kept.comment));
    if (kept.saveFailureShown) addField(text, "NOTICE", "1");
    return withCheckLine(text, kCheckLabel);
}

std::optional<KeptGame> readKeptGame(std::string_view text) {
    std::string_view body = text;
    const CheckLine check = readCheckLine(text, kCheckLabel, body);
    if (check == CheckLine::Wrong) return std::nullopt;
    const auto fields = readFields(body);
    if (!fields) return std::nullopt;
    std::size_t next = 0;
    // The value of the next field when it has this key; nullopt (and nothing taken) otherwise.
    const auto take = [&](std::string_view key) -> std::optional<std::string_view> {
        if (next >= fields->size() || (*fields)[next].first != key) return std::nullopt;
        return (*fields)[next++].second;
    };
    const std::string_view version = check == CheckLine::Sound ? kVersion : kUncheckedVersion;
    if (take("SAVEFILE") != kMagic || take("VERSION") != version) return std::nullopt;

    KeptGame kept;
    const std::optional<std::string_view> mode = take("MODE");
    for (std::int16_t i = 0; i < 3; ++i)
        if (mode == kModeNames[i]) kept.mode = static_cast<std::int16_t>(kModeNumeros + i);
    if (kept.mode == kModeNone) return std::nullopt;
    const Puzzle puzzle = puzzleOfMode(kept.mode);

    const std::optional<std::string_view> dealText = take("DEAL");
    const std::optional<std::string_view> startText = take("START");
    const std::optional<Deal> deal = dealText ? readPosition(*dealText, puzzle) : std::nullopt;
    const std::optional<Deal> start = startText ? readPosition(*startText, puzzle) : std::nullopt;
    if (!deal || !start) return std::nullopt;
    kept.deal = *deal;
    kept.start = *start;
    // The study mode always starts from the ordered cross, and comes back to it.
    if (kept.mode == kModeEstudio && (kept.deal != orderedDeal(puzzle) || kept.start != kept.deal))
        return std::nullopt;

    const std::optional<std::string_view> moves = take("MOVES");
    if (!moves || moves->size() % 2 != 0 || moves->size() / 2 > static_cast<std::size_t>(kHistoryCapacity))
        return std::nullopt;
    kept.moves = *moves;
    const std::optional<std::string_view> currentText = take("CURRENT");
    const std::optional<std::string_view> lastText = take("LAST");
    const std::optional<long long> current = currentText ? readNumber(*currentText, kHistoryCapacity) : std::nullopt;
    const std::optional<long long> last = lastText ? readNumber(*lastText, kHistoryCapacity) : std::nullopt;
    if (!current || !last || *last != static_cast<long long>(kept.moves.size() / 2) || *current > *last)
        return std::nullopt;
    kept.current = static_cast<std::int16_t>(*current);

    const std::optional<std::string_view> madeText = take("MADE");
    const std::optional<std::string_view> playedText = take("PLAYED");
    const std::optional<long long> made = madeText ? readNumber(*madeText, kMostMovesMade) : std::nullopt;
    const std::optional<long long> played = playedText ? readNumber(*playedText, kLongestPlay) : std::nullopt;
    // Every entry after the first was made by a move of this game.
    if (!made || !played || *made < *last) return std::nullopt;
    kept.movesMade = *made;
    kept.playedMilliseconds = *played;

    if (const std::optional<std::string_view> hint = take("HINT")) {
        if (*hint != "1" || kept.mode == kModeEstudio) return std::nullopt;
        kept.hintShown = true;
    }
    if (const std::optional<std::string_view> prompt = take("PROMPT")) {
        kept.comment = readHex(*prompt);
        if (!kept.comment || !validComment(*kept.comment) || kept.mode != kModeEstudio) return std::nullopt;
    }
    if (const std::optional<std::string_view> notice = take("NOTICE")) {
        // The prompt blanks the notice's row when it opens: both cannot be on screen.
        if (*notice != "1" || kept.mode != kModeEstudio || kept.comment) return std::nullopt;
        kept.saveFailureShown = true;
    }
    if (next != fields->size()) return std::nullopt;

    Game game;
    if (!replay(kept, game)) return std::nullopt;
    return kept;
}

void restoreGame(const KeptGame& kept, Game& game) { replay(kept, game); }

}  // namespace kova
