/*
 * Turns a deal into a number, the number into a checked eight-character code, and back again.
 * Going out, the pieces on the arms are read in a fixed order, ranked among their arrangements and
 * added to a block chosen by puzzle and arm offsets; coming in, the same steps run in reverse. The
 * deal of the day picks a number straight from the date and decodes it by the same path. The
 * ranking, the block order and the mixing constants must stay as they are, or existing codes and
 * daily deals would name other positions.
 */
#include "puzzle/deal_code.h"

#include <array>
#include <cctype>

#include "language/charset.h"
#include "language/translate.h"
#include "language/utf8.h"
#include "puzzle/layouts.h"
#include "puzzle/parity.h"

namespace kova {

namespace {

constexpr int kCodeLength = 8;
constexpr int kDataLength = 7;
constexpr std::uint64_t kBase = kDealAlphabet.size();  // 29, a prime
constexpr std::uint64_t kNumberedArrangements = 239500800;  // 12!/2
constexpr std::uint64_t kColourArrangements = 369600;       // 12!/(3!)^4
// By offsetPair, 1 * 3 + 1 = 4, the middle of the nine pairs 0..8.
constexpr int kCentredPair = 4;                             // offsets 1, 1

using ArmCells = std::array<std::int16_t, 12>;

int offsetPair(const BarOffsets& offsets) { return offsets.xOffset * 3 + offsets.yOffset; }
BarOffsets offsetsOfPair(int pair) {
    return BarOffsets{static_cast<std::int16_t>(pair / 3), static_cast<std::int16_t>(pair % 3)};
}

// The pieces on the arms, read row by row, left to right; none when a piece lies off them
// or the offsets are out of their range.
std::optional<ArmCells> readArms(const Board& position, const BarOffsets& offsets) {
    if (offsets.xOffset < 0 || offsets.xOffset > 2 || offsets.yOffset < 0 || offsets.yOffset > 2) return std::nullopt;
    ArmCells cells{};
    // With offsets in 0..2 each arm covers eight cells and they share the central four, so exactly
    // twelve cells are on the arms and `next` stays inside the array. The range check above is
    // what guarantees this.
    std::size_t next = 0;
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col) {
            if (isOnArms(row, col, offsets))
                cells[next++] = position[row][col];
            else if (position[row][col] != 0)
                return std::nullopt;
        }
    return cells;
}

// Must walk the cells in the same order as readArms, since the two undo each other.
Board boardOfArms(const ArmCells& cells, const BarOffsets& offsets) {
    Board board{};
    std::size_t next = 0;
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 6; ++col)
            if (isOnArms(row, col, offsets)) board[row][col] = cells[next++];
    return board;
}

std::uint64_t factorial(int n) {
    std::uint64_t result = 1;
    for (int k = 2; k <= n; ++k) result *= static_cast<std::uint64_t>(k);
    return result;
}

// The Lehmer rank of twelve different pieces 1..12, or none when they are not that.
std::optional<std::uint64_t> lehmerRank(const ArmCells& pieces) {
    std::uint32_t seen = 0;
    std::uint64_t rank = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int piece = pieces[i];
        // The range test comes before the shift, so `piece` is a valid bit number; twelve distinct
        // values in 1..12 then mean that each piece occurs once.
        if (piece < 1 || piece > 12 || (seen >> piece & 1u)) return std::nullopt;
        seen |= 1u << piece;
        int smallerLater = 0;
        for (std::size_t j = i + 1; j < pieces.size(); ++j) smallerLater += pieces[j] < piece;
        // Place i weighs (11 - i)!, the number of ways to order the pieces after it. Ascending
        // order ranks 0, and swapping only its last two pieces gives 1.
        rank += static_cast<std::uint64_t>(smallerLater) * factorial(11 - static_cast<int>(i));
    }
    return rank;
}

// The pieces of a Lehmer rank.
ArmCells lehmerPieces(std::uint64_t rank) {
    // Kept ascending over its first `left` entries, so that a digit picks the piece with that many
    // smaller unused ones. The rank must be below 12!. Rank 1 takes 1 to 10 in order, then digit 1
    // picks 12 from {11, 12} and leaves 11.
    std::array<std::int16_t, 12> unused{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::size_t left = unused.size();
    ArmCells pieces{};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::uint64_t weight = factorial(11 - static_cast<int>(i));
        const auto digit = static_cast<std::size_t>(rank / weight);
        rank %= weight;
        pieces[i] = unused[digit];
        for (std::size_t k = digit; k + 1 < left; ++k) unused[k] = unused[k + 1];
        --left;
    }
    return pieces;
}

// The number of sequences of the groups left: (sum of counts)! / product of counts!.
std::uint64_t arrangementsOf(const std::array<int, 5>& counts) {
    // Slot 0 is unused, as groups run from 1 to 4. With one piece of a group already placed, the
    // counts 2, 3, 3, 3 give 11!/(2! * 3! * 3! * 3!) = 92400.
    int total = 0;
    std::uint64_t divisor = 1;
    for (int group = 1; group <= 4; ++group) {
        total += counts[group];
        divisor *= factorial(counts[group]);
    }
    return factorial(total) / divisor;
}

// The lexicographic rank of a sequence of the four groups, three of each, or none when it
// is not that.
std::optional<std::uint64_t> groupRank(const ArmCells& groups) {
    std::array<int, 5> counts{0, 3, 3, 3, 3};
    for (std::int16_t group : groups) {
        if (group < 1 || group > 4 || counts[group] == 0) return std::nullopt;
        --counts[group];
    }
    // The first pass used the counts up while checking for three of each group; ranking starts
    // again from full ones.
    counts = {0, 3, 3, 3, 3};
    std::uint64_t rank = 0;
    for (std::int16_t group : groups) {
        // Adds the sequences that share the groups so far but have a smaller group here. A
        // sequence starting with group 2 passes over the 92400 that start with group 1.
        for (int smaller = 1; smaller < group; ++smaller) {
            if (counts[smaller] == 0) continue;
            --counts[smaller];
            rank += arrangementsOf(counts);
            ++counts[smaller];
        }
        --counts[group];
    }
    return rank;
}

ArmCells groupSequence(std::uint64_t rank) {
    std::array<int, 5> counts{0, 3, 3, 3, 3};
    ArmCells groups{};
    for (std::int16_t& cell : groups) {
        for (std::int16_t group = 1; group <= 4; ++group) {
            if (counts[group] == 0) continue;
            --counts[group];
            const std::uint64_t following = arrangementsOf(counts);
            // The rank falls among the sequences that put this group here; its count stays lowered
            // for the next cells. Otherwise that whole block is skipped and the count restored.
            // Rank 92400 skips group 1, leaving rank 0, and so starts with group 2.
            if (rank < following) {
                cell = group;
                break;
            }
            rank -= following;
            ++counts[group];
        }
    }
    return groups;
}

// The value of a code character (upper case), or -1.
int characterValue(char c) {
    const std::size_t at = kDealAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Weights run from 1 for the first character. Writing a code sums the seven data values; reading
// one sums all eight and expects 0.
std::uint64_t checkSum(const std::array<int, kCodeLength>& values, int count) {
    std::uint64_t sum = 0;
    for (int i = 0; i < count; ++i) sum += static_cast<std::uint64_t>(i + 1) * static_cast<std::uint64_t>(values[static_cast<std::size_t>(i)]);
    return sum % kBase;
}

std::string codeOfNumber(std::uint64_t number) {
    std::array<int, kCodeLength> values{};
    // Filled from the end because the remainder gives the least significant digit first. A number
    // of 29^7 or more would lose its top digits.
    for (int i = kDataLength - 1; i >= 0; --i) {
        values[static_cast<std::size_t>(i)] = static_cast<int>(number % kBase);
        number /= kBase;
    }
    // 8 * check = -sum (mod 29), and 11 is the inverse of 8 modulo 29.
    const std::uint64_t rest = checkSum(values, kDataLength);
    // For a rest of 5, 24 * 11 = 264 leaves 3, and 5 + 8 * 3 = 29. The inner remainder turns a
    // rest of 0 into 0 instead of 29.
    values[kDataLength] = static_cast<int>((kBase - rest) % kBase * 11 % kBase);
    std::string code;
    for (int i = 0; i < kCodeLength; ++i) {
        if (i == 4) code += '-';
        code += kDealAlphabet[static_cast<std::size_t>(values[static_cast<std::size_t>(i)])];
    }
    return code;
}

// SplitMix64's output function: a fixed mixing of 64 bits, the same on every system.
std::uint64_t mixBits(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// What the player typed, between quotation marks, its control characters escaped; a long
// text cut short (at a character's start), so that the message stays one readable line.
std::string quotedCode(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string shown(text);
    if (shown.size() > kShown) {
        // shown[cut] is the first byte to be dropped; while it continues a character, that
        // character began before the cut, so the cut moves back.
        std::size_t cut = kShown;
        while (cut > 0 && isUtf8Continuation(static_cast<unsigned char>(shown[cut]))) --cut;
        shown = shown.substr(0, cut) + "...";
    }
    return quotedText(escapeControls(shown));
}

}  // namespace

std::optional<std::uint64_t> dealNumber(const Deal& deal) {
    // This must come first: the halved rank below cannot tell the two parities apart, so an
    // unreachable deal would otherwise share the number of a reachable one.
    if (!isReachable(deal)) return std::nullopt;
    const std::optional<ArmCells> arms = readArms(deal.position, deal.offsets);
    if (!arms) return std::nullopt;
    const auto pair = static_cast<std::uint64_t>(offsetPair(deal.offsets));
    if (deal.puzzle == Puzzle::ColourGroups) {
        const std::optional<std::uint64_t> rank = groupRank(*arms);
        if (!rank) return std::nullopt;
        // Colour deals follow all the numbered ones. Centred arms with rank 0 give 2155507200 + 4
        // * 369600 = 2156985600.
        return kNumberedDeals + pair * kColourArrangements + *rank;
    }
    const std::optional<std::uint64_t> rank = lehmerRank(*arms);
    if (!rank) return std::nullopt;
    // Ranks 2k and 2k + 1 differ only in the order of the last two pieces, hence in parity, and
    // only one of them is reachable at these offsets.
    return pair * kNumberedArrangements + *rank / 2;
}

Deal dealOfNumber(std::uint64_t number) {
    Deal deal;
    if (number >= kNumberedDeals) {
        // The remainder keeps the offset pair within 0..8 for a number past the last deal, which
        // wraps round among the colour deals.
        number = (number - kNumberedDeals) % kColourDeals;
        deal.puzzle = Puzzle::ColourGroups;
        deal.offsets = offsetsOfPair(static_cast<int>(number / kColourArrangements));
        deal.position = boardOfArms(groupSequence(number % kColourArrangements), deal.offsets);
        return deal;
    }
    // For 1000000000 the quotient is 4, both arms centred, and the remainder 41996800 doubles to
    // rank 83993600.
    deal.offsets = offsetsOfPair(static_cast<int>(number / kNumberedArrangements));
    // The halved rank lost the last Lehmer digit, the parity of the two last pieces: it
    // is the one the moves reach at these offsets.
    const std::uint64_t rank = number % kNumberedArrangements * 2;
    deal.position = boardOfArms(lehmerPieces(rank), deal.offsets);
    // The doubled rank is even, so adding 1 swaps just the last two pieces and stays below 12!.
    if (!hasReachableParity(deal.position, deal.offsets)) deal.position = boardOfArms(lehmerPieces(rank + 1), deal.offsets);
    return deal;
}

std::optional<std::string> dealCode(const Deal& deal) {
    const std::optional<std::uint64_t> number = dealNumber(deal);
    if (!number) return std::nullopt;
    return codeOfNumber(*number);
}

DealCodeReading readDealCode(std::string_view text) {
    std::array<int, kCodeLength> values{};
    int length = 0;
    for (char c : text) {
        if (c == '-' || c == ' ' || c == '\t') continue;
        const int value = characterValue(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        if (value < 0) {
            // The loop goes byte by byte, so a byte of a multibyte character is no text by itself;
            // only a visible ASCII character is quoted in the message.
            const bool ascii = static_cast<unsigned char>(c) < 0x80 && std::isgraph(static_cast<unsigned char>(c));
            if (ascii)
                return {std::nullopt,
                        fill(tr("el código de partida %s lleva %s, que no se usa en los códigos (se usan 2-9 y las letras salvo I, L, O, Q y U)"),
                             {quotedCode(text), quotedCode(std::string(1, c))})};
            return {std::nullopt,
                    fill(tr("el código de partida %s lleva un carácter, que no se usa en los códigos (se usan 2-9 y las letras salvo I, L, O, Q y U)"),
                         {quotedCode(text)})};
        }
        // Characters past the eighth are counted but not stored, so the array is not overrun and
        // the message can give the real length.
        if (length < kCodeLength) values[static_cast<std::size_t>(length)] = value;
        ++length;
    }
    if (length != kCodeLength)
        return {std::nullopt, fill(length == 1 ? tr("el código de partida %s tiene %s carácter y son 8, como en XXXX-XXXX")
                                               : tr("el código de partida %s tiene %s caracteres y son 8, como en XXXX-XXXX"),
                                   {quotedCode(text), std::to_string(length)})};
    std::uint64_t number = 0;
    for (int i = 0; i < kDataLength; ++i) number = number * kBase + static_cast<std::uint64_t>(values[static_cast<std::size_t>(i)]);
    // Seven characters can hold 29^7 = 17249876309 values but only 2158833600 are deals, so a code
    // may pass the sum and still name none. Without the range test dealOfNumber would wrap it to
    // another deal.
    if (checkSum(values, kCodeLength) != 0 || number >= kNumberedDeals + kColourDeals)
        return {std::nullopt, fill(tr("el código de partida %s no es válido: algún carácter está mal escrito"), {quotedCode(text)})};
    return {dealOfNumber(number), {}};
}

bool isDayDealWord(std::string_view text) {
    // The whole text must be the word; a blank beside it is not skipped as in readDealCode.
    std::string word(text);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "hoy" || word == "today";
}

Deal dealOfTheDay(Puzzle puzzle, std::chrono::sys_days date) {
    const bool colours = puzzle == Puzzle::ColourGroups;
    const auto day = static_cast<std::uint64_t>(static_cast<std::int64_t>(date.time_since_epoch().count()));
    const std::uint64_t arrangements = colours ? kColourArrangements : kNumberedArrangements;
    // Start of the block for centred arms: 958003200 for numbers, 2156985600 for colours.
    const std::uint64_t first = (colours ? kNumberedDeals : 0) + kCentredPair * arrangements;
    // The arrangements of the centred arms but the ordered cross, numbered in order.
    const LayoutGrid& ordered = colours ? kGroupedCross : kNumberedCross;
    // The dereference relies on isReachable accepting the ordered cross with centred arms.
    const std::uint64_t orderedIndex = *dealNumber(Deal{puzzle, boardFromGrid(ordered), BarOffsets{1, 1}}) - first;
    // Doubling the day leaves the low bit for the puzzle, so no two pairs of date and puzzle mix
    // the same input. The modulus is one short because the ordered cross is left out.
    std::uint64_t index = mixBits(day * 2 + (colours ? 1 : 0)) % (arrangements - 1);
    // Closes the gap: were the ordered cross at 5, 4 would stay, 5 would become 6, and the highest
    // result would reach the last arrangement.
    if (index >= orderedIndex) ++index;
    return dealOfNumber(first + index);
}

std::chrono::sys_days todayUtc() {
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

}  // namespace kova
