#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "puzzle/board.h"
#include "puzzle/deal.h"
#include "puzzle/layouts.h"

namespace kova {

// Deal codes: eight characters, shown "XXXX-XXXX", that name a NUMEROS or COLORES position
// itself (the puzzle, the pieces, both arms), so that a code stays good from one version to
// the next. The numbering is this file's own and is fixed; docs/deal-codes.md sets it out.
//
// - The alphabet has 29 characters: the digits 2-9 and the capitals without I, L, O, Q and U,
//   which are easily taken for 1, 0 or V. A character's value is its place in kDealAlphabet.
// - The twelve cells of the arms are read row by row, left to right. NUMEROS: the offset
//   pair o = 3 * xOffset + yOffset and the Lehmer rank L of the pieces read so give
//   o * 12!/2 + floor(L / 2) (only one parity of the pieces is reachable at each offset pair,
//   so halving loses nothing). COLORES: kNumberedDeals + o * 369 600 + the rank of the groups
//   read so among the 369 600 sequences of four groups of three, in lexicographic order.
// - That number, below 29^7, is written as seven characters, the most significant first,
//   and an eighth makes sum(i * value of character i, i = 1..8) divisible by 29. As 29 is a
//   prime and the weights 1..8 differ, a code with one character changed, or with any two
//   exchanged, fails that check.

inline constexpr std::string_view kDealAlphabet = "23456789ABCDEFGHJKMNPRSTVWXYZ";
inline constexpr std::uint64_t kNumberedDeals = 2155507200;  // 9 x 12!/2
inline constexpr std::uint64_t kColourDeals = 3326400;       // 9 x 12!/(3!)^4

// The code of a deal, "XXXX-XXXX"; none for a deal that the moves cannot reach
// (isReachable: pieces off the arms, a piece missing or twice, numbered pieces of the
// parity that no play reaches).
std::optional<std::string> dealCode(const Deal& deal);

// What reading a code gave: the deal, or why there is none.
struct DealCodeReading {
    std::optional<Deal> deal;
    std::string error;  // for the player, in the language in force, when there is no deal
};

// Reads a code as a player may type it: either case, dashes and blanks anywhere.
DealCodeReading readDealCode(std::string_view text);

// True for the word that asks for the day's deal instead of a code: "hoy" (or "today"), in
// any case.
bool isDayDealWord(std::string_view text);

// The deal's number in the code's numbering, and back (numbers below
// kNumberedDeals + kColourDeals); for tests and for tools.
std::optional<std::uint64_t> dealNumber(const Deal& deal);
Deal dealOfNumber(std::uint64_t number);

// The deal of the day: for each UTC date one NUMEROS and one COLORES position with both arms
// centred, never the ordered cross, the same everywhere, from the date alone.
Deal dealOfTheDay(Puzzle puzzle, std::chrono::sys_days date);

// Today's UTC date.
std::chrono::sys_days todayUtc();

}  // namespace kova
