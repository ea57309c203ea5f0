#include "puzzle/play_log.h"

#include "language/charset.h"
#include "language/translate.h"
#include "puzzle/board.h"
#include "puzzle/game.h"

namespace kova {

namespace {

constexpr Action kMoves[] = {Action::MoveLeft, Action::MoveRight, Action::MoveUp, Action::MoveDown};
constexpr std::uint8_t kStepFlag = 4;

std::optional<std::uint8_t> moveNumber(std::string_view op) {
    for (std::uint8_t number = 0; number < 4; ++number)
        if (op == moveOperator(kMoves[number])) return number;
    return std::nullopt;
}

// A word of the text between quotation marks, its control characters escaped.
std::string quotedWord(std::string_view word) { return quotedText(escapeControls(word)); }

bool isBlank(char character) { return character == ' ' || character == '\t'; }

// A bracket opened inside another, closed without one or left open, after the change at
// `place` (0: before the first).
std::string bracketError(std::size_t place) {
    // TRANSLATORS: an error of the moves of a review (kova --repaso): the brackets around the
    // steps through the history do not pair up, after the move at that place.
    return fill(tr("los paréntesis no casan tras el lugar %s (los pasos por la historia van entre paréntesis)"),
                {std::to_string(place)});
}

}  // namespace

void PlayLog::start(const Deal& from) {
    from_ = from;
    changes_.clear();
    moves_ = 0;
    cut_ = false;
}

void PlayLog::add(std::string_view op, bool counted) {
    const std::optional<std::uint8_t> number = moveNumber(op);
    if (!number) return;
    if (changes_.size() >= kMostChanges) {
        cut_ = true;
        return;
    }
    changes_.push_back(static_cast<std::uint8_t>(*number | (counted ? 0 : kStepFlag)));
    if (counted) ++moves_;
}

PlayLog::Change PlayLog::at(std::size_t index) const {
    const std::uint8_t change = changes_[index];
    return {kMoves[change & 3], (change & kStepFlag) == 0};
}

std::string playLogText(const PlayLog& log) {
    std::string text;
    bool inSteps = false;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const PlayLog::Change change = log.at(i);
        if (change.counted == inSteps) {
            text += inSteps ? ')' : '(';
            inSteps = !inSteps;
        }
        text += moveOperator(change.move);
    }
    if (inSteps) text += ')';
    return text;
}

PlayLogReading readPlayLog(const Deal& from, std::string_view text) {
    PlayLog log;
    log.start(from);
    Board position = from.position;
    BarOffsets offsets = from.offsets;
    bool inSteps = false;
    std::size_t place = 0;  // of the change read last
    for (std::size_t i = 0; i < text.size();) {
        const char character = text[i];
        if (isBlank(character)) {
            ++i;
            continue;
        }
        if (character == '(' || character == ')') {
            if ((character == '(') == inSteps) return {std::nullopt, bracketError(place)};
            inSteps = !inSteps;
            ++i;
            continue;
        }
        // A move is two characters; anything else up to the next blank or bracket is named whole.
        std::size_t end = i;
        while (end < text.size() && !isBlank(text[end]) && text[end] != '(' && text[end] != ')' && end - i < 2) ++end;
        const std::string_view op = text.substr(i, end - i);
        ++place;
        if (!moveNumber(op)) {
            std::size_t wordEnd = end;
            while (wordEnd < text.size() && !isBlank(text[wordEnd]) && text[wordEnd] != '(' && text[wordEnd] != ')')
                ++wordEnd;
            std::string_view word = text.substr(i, wordEnd - i);
            if (word.size() > 8) word = word.substr(0, 8);
            return {std::nullopt,
                    fill(tr("movimiento desconocido %s en el lugar %s (los movimientos son x-, x+, y+ e y-)"),
                         {quotedWord(word), std::to_string(place)})};
        }
        if (!isMoveAllowed(op, offsets)) {
            const bool horizontal = op[0] == 'x';
            return {std::nullopt, fill(horizontal ? tr("el movimiento %s del lugar %s no está permitido: el brazo "
                                                       "horizontal ya está en su extremo")
                                                  : tr("el movimiento %s del lugar %s no está permitido: el brazo "
                                                       "vertical ya está en su extremo"),
                                       {quotedWord(op), std::to_string(place)})};
        }
        if (log.size() >= PlayLog::kMostChanges)
            // TRANSLATORS: an error of the moves of a review (kova --repaso), with the most it takes.
            return {std::nullopt, fill(tr("son más de %s movimientos"), {std::to_string(PlayLog::kMostChanges)})};
        applyMove(position, offsets, op);
        if (inSteps) log.step(op);
        else log.move(op);
        i = end;
    }
    if (inSteps) return {std::nullopt, bracketError(place)};
    return {log, {}};
}

Deal lastPosition(const PlayLog& log) {
    Deal position = log.from();
    for (std::size_t i = 0; i < log.size(); ++i)
        applyMove(position.position, position.offsets, moveOperator(log.at(i).move));
    return position;
}

}  // namespace kova
