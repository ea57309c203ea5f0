#include "saved/kept_game.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "saved/state_check.h"
#include "saved/state_number.h"
#include "state/game_mode.h"

namespace kova {

namespace {

// The first line names the file, the second its version. A change to what is kept, or to
// what a field means, takes a new version: a file of another one is refused whole.
// Version 2 has the fields of version 1 and ends with a check line (saved/state_check.h),
// so that a damaged file is refused rather than taken up as another game; a file of
// version 1, written without one, is still read. Version 3 adds how the deal was dealt
// (ORIGIN), the hints asked (HINTS) and the game's log (LOG), and a file of version 2 is
// read as one of 3 without them.
constexpr std::string_view kMagic = "kova-partida";
constexpr std::string_view kVersion = "3";
constexpr std::string_view kCheckedWithoutLog = "2";
constexpr std::string_view kUncheckedVersion = "1";
constexpr std::string_view kCheckLabel = "CHECK:8:";

// Far beyond any real game, so that a damaged number is refused rather than believed.
constexpr long long kMostMovesMade = 1'000'000'000;
constexpr long long kLongestPlay = 100LL * 365 * 24 * 3600 * 1000;

// The modes a game is kept of, by the names the file gives them.
constexpr struct {
    GameMode mode;
    std::string_view name;
} kKeptModes[] = {{GameMode::Numeros, "NUMEROS"}, {GameMode::Colores, "COLORES"}, {GameMode::Estudio, "ESTUDIO"}};

// A cell value 0..12 as one character, "0".."9", "A".."C".
char cellCharacter(std::int16_t value) { return "0123456789ABC"[value]; }

std::optional<std::int16_t> cellValue(char character) {
    if (character >= '0' && character <= '9') return static_cast<std::int16_t>(character - '0');
    if (character >= 'A' && character <= 'C') return static_cast<std::int16_t>(character - 'A' + 10);
    return std::nullopt;
}

// A deal's position as the 36 cells of rows and columns 1..6, row by row as a history entry
// holds them, a slash and both offsets: "000000001200.../11".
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
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col) {
            const std::optional<std::int16_t> value = cellValue(text[Snapshot::cellIndex(row, col)]);
            if (!value) return std::nullopt;
            deal.position[row][col] = *value;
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
                   kept.shown.mode == GameMode::Estudio ? FullHistoryRule::DropMove : FullHistoryRule::KeepMove);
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

// What a restart keeps of the screen beside the board, after the game's fields: each field
// written only when it has something to keep, and read back in this order, refused when its
// value is not one it writes or the screen could not show it. A new element is a line here.
struct ShownField {
    std::string_view key;
    std::optional<std::string> (*write)(const GameShown& shown);
    bool (*read)(std::string_view value, GameShown& shown);
};

constexpr ShownField kShownFields[] = {
    {"HINT", [](const GameShown& shown) { return shown.hint ? std::optional<std::string>("1") : std::nullopt; },
     [](std::string_view value, GameShown& shown) {
         shown.hint = Hint{};
         return value == "1" && shown.mode != GameMode::Estudio;
     }},
    // The prompt's text, in hexadecimal.
    {"PROMPT",
     [](const GameShown& shown) {
         return shown.promptRow.promptOpen() ? std::optional<std::string>(hexText(shown.promptRow.comment)) : std::nullopt;
     },
     [](std::string_view value, GameShown& shown) {
         const std::optional<std::string> comment = readHex(value);
         if (!comment || !validComment(*comment) || shown.mode != GameMode::Estudio) return false;
         shown.promptRow.openPrompt(*comment);
         return true;
     }},
    // The notice of a failed save. The row holds one thing at a time: never with the prompt.
    {"NOTICE",
     [](const GameShown& shown) {
         return shown.promptRow.shows == PromptRow::Shows::SaveFailure ? std::optional<std::string>("1") : std::nullopt;
     },
     [](std::string_view value, GameShown& shown) {
         if (value != "1" || shown.mode != GameMode::Estudio || shown.promptRow.promptOpen()) return false;
         shown.promptRow.show(PromptRow::Shows::SaveFailure);
         return true;
     }},
};

// What the tally keeps beside the moves made and the time played, after them, in NUMEROS
// and COLORES: each field written only when it has something to keep, and read back in
// this order; a game kept without them (by 1.3.0) is one of a code, with no hint asked. A
// new element is a line here.
struct TallyField {
    std::string_view key;
    std::optional<std::string> (*write)(const KeptGame& kept);
    bool (*read)(std::string_view value, KeptGame& kept);
};

constexpr TallyField kTallyFields[] = {
    {"ORIGIN",
     [](const KeptGame& kept) {
         if (kept.shown.mode == GameMode::Estudio) return std::optional<std::string>();
         return std::optional<std::string>(originWord(kept.origin));
     },
     [](std::string_view value, KeptGame& kept) {
         const std::optional<DealOrigin> origin = originOfWord(value);
         if (!origin || kept.shown.mode == GameMode::Estudio) return false;
         kept.origin = *origin;
         return true;
     }},
    {"HINTS",
     [](const KeptGame& kept) {
         if (kept.hintsAsked == 0 || kept.shown.mode == GameMode::Estudio) return std::optional<std::string>();
         return std::optional<std::string>(numberText(kept.hintsAsked));
     },
     [](std::string_view value, KeptGame& kept) {
         const std::optional<long long> hints = readNumber(value, kMostMovesMade);
         if (!hints || *hints == 0 || kept.shown.mode == GameMode::Estudio) return false;
         kept.hintsAsked = *hints;
         return true;
     }},
};

}  // namespace

KeptGame keptGameOf(const GameShown& shown, const Game& game) {
    KeptGame kept;
    const MoveHistory& history = game.history();
    kept.start = Deal{game.puzzle(), history.entry(0).position(), history.entry(0).offsets()};
    kept.deal = game.deal();
    for (int entry = 1; entry <= history.last(); ++entry) kept.moves += history.entry(entry).opText();
    kept.current = history.current();
    kept.movesMade = history.last();
    if (shown.mode != GameMode::Estudio && !game.log().cut()) kept.log = game.log();
    // Of the screen, what a restart keeps; the rest is shown anew when the game is taken up.
    kept.shown.mode = shown.mode;
    if (shown.hint) kept.shown.hint = Hint{};
    if (shown.promptRow.promptOpen() || shown.promptRow.shows == PromptRow::Shows::SaveFailure)
        kept.shown.promptRow = shown.promptRow;
    return kept;
}

std::string keptGameText(const KeptGame& kept) {
    std::string text;
    addField(text, "SAVEFILE", kMagic);
    addField(text, "VERSION", kVersion);
    for (const auto& keptMode : kKeptModes)
        if (kept.shown.mode == keptMode.mode) addField(text, "MODE", keptMode.name);
    addField(text, "DEAL", positionText(kept.deal));
    addField(text, "START", positionText(kept.start));
    addField(text, "MOVES", kept.moves);
    addField(text, "CURRENT", numberText(kept.current));
    addField(text, "LAST", numberText(static_cast<long long>(kept.moves.size() / 2)));
    addField(text, "MADE", numberText(kept.movesMade));
    addField(text, "PLAYED", numberText(kept.playedMilliseconds));
    for (const TallyField& field : kTallyFields)
        if (const std::optional<std::string> value = field.write(kept)) addField(text, field.key, *value);
    if (kept.log) addField(text, "LOG", playLogText(*kept.log));
    for (const ShownField& field : kShownFields)
        if (const std::optional<std::string> value = field.write(kept.shown)) addField(text, field.key, *value);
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
    if (take("SAVEFILE") != kMagic) return std::nullopt;
    const std::optional<std::string_view> version = take("VERSION");
    const bool checked = version == kVersion || version == kCheckedWithoutLog;
    if (check == CheckLine::Sound ? !checked : version != kUncheckedVersion) return std::nullopt;

    KeptGame kept;
    const std::optional<std::string_view> mode = take("MODE");
    kept.shown.mode = GameMode::None;
    for (const auto& keptMode : kKeptModes)
        if (mode == keptMode.name) kept.shown.mode = keptMode.mode;
    if (kept.shown.mode == GameMode::None) return std::nullopt;
    const Puzzle puzzle = puzzleOf(kept.shown.mode);

    const std::optional<std::string_view> dealText = take("DEAL");
    const std::optional<std::string_view> startText = take("START");
    const std::optional<Deal> deal = dealText ? readPosition(*dealText, puzzle) : std::nullopt;
    const std::optional<Deal> start = startText ? readPosition(*startText, puzzle) : std::nullopt;
    if (!deal || !start) return std::nullopt;
    kept.deal = *deal;
    kept.start = *start;
    // The study mode always starts from the ordered cross, and comes back to it.
    if (kept.shown.mode == GameMode::Estudio && (kept.deal != orderedDeal(puzzle) || kept.start != kept.deal))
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
    for (const TallyField& field : kTallyFields)
        if (const std::optional<std::string_view> value = take(field.key); value && !field.read(*value, kept))
            return std::nullopt;
    if (const std::optional<std::string_view> log = take("LOG")) {
        if (version != kVersion || kept.shown.mode == GameMode::Estudio) return std::nullopt;
        PlayLogReading reading = readPlayLog(kept.deal, *log);
        if (!reading.log) return std::nullopt;
        kept.log = std::move(reading.log);
    }

    for (const ShownField& field : kShownFields)
        if (const std::optional<std::string_view> value = take(field.key); value && !field.read(*value, kept.shown))
            return std::nullopt;
    if (next != fields->size()) return std::nullopt;

    Game game;
    if (!replay(kept, game)) return std::nullopt;
    // The log ends where the game stands.
    if (kept.log) {
        const Deal end = lastPosition(*kept.log);
        if (end.position != game.position() || end.offsets != game.offsets()) return std::nullopt;
    }
    return kept;
}

void restoreGame(const KeptGame& kept, Game& game) {
    replay(kept, game);
    if (kept.log) {
        game.restoreLog(*kept.log);
    } else if (kept.start != kept.deal || kept.movesMade != static_cast<long long>(kept.moves.size() / 2)) {
        PlayLog partial = game.log();
        partial.cutShort();
        game.restoreLog(std::move(partial));
    }
}

}  // namespace kova
