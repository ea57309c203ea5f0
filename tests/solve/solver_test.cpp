#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_map>

#include "solve/bfs.h"
#include "solve/census.h"
#include "solve/solver.h"
#include "solve/spaces.h"
#include "solve/small_solvers.h"

using namespace kova;
using namespace kova::solve;

namespace {

// Every position within `depth` moves of the ordered cross, by plain breadth-first search
// over positions (no tables), with its distance.
template <class Space>
std::vector<std::vector<CrossState>> positionsByDistance(const Space& space, bool colours, int depth) {
    std::unordered_map<std::uint64_t, int> seen;
    std::vector<std::vector<CrossState>> levels{{orderedState(puzzleOf(colours))}};
    seen[space.indexOf(levels[0][0])] = 0;
    for (int d = 1; d <= depth; ++d) {
        levels.emplace_back();
        for (const CrossState& state : levels[d - 1])
            for (int m = 0; m < kMoveCount; ++m) {
                if (geometry().target[state.offset][m] < 0) continue;
                const CrossState next = movedState(state, m);
                if (seen.emplace(space.indexOf(next), d).second) levels[d].push_back(next);
            }
    }
    return levels;
}

bool isOrdered(const CrossState& state, bool colours) { return state == orderedState(puzzleOf(colours)); }

// A pattern space numbered in blocks of 110 positions (the slot of its first piece; not a
// whole number of census words), each offset pair's blocks in an order of its own, so that
// the moves that keep every slot send each block to one of another number.
class ShuffledBlocksSpace {
public:
    using Unranked = PatternSpace::Unranked;

    explicit ShuffledBlocksSpace(const PatternSpace& plain) : plain_(plain) {}
    std::uint64_t size() const { return plain_.size(); }
    std::uint64_t arrangements() const { return plain_.arrangements(); }
    std::uint64_t blockSize() const { return arrangements() / kSlotCount; }
    std::uint64_t fromPlain(std::uint64_t index) const { return renumbered(index, shuffled); }
    Unranked unrank(std::uint64_t index) const { return plain_.unrank(renumbered(index, unshuffled)); }
    std::uint64_t neighbour(const Unranked& position, int move) const {
        const std::uint64_t next = plain_.neighbour(position, move);
        return next == kNoNeighbour ? next : fromPlain(next);
    }
    std::uint64_t movedBlock(int offset, int move, std::uint64_t block) const {
        if (!census_detail::keepsEverySlot(offset, move)) return kNoBlock;
        return shuffled(geometry().target[offset][move], unshuffled(offset, block));
    }
    std::uint64_t blockOfGroup(int offset, std::uint64_t group) const { return shuffled(offset, group); }

private:
    // 5 x 5 = 25 = 1 (mod 12): multiplying by 5 is its own inverse.
    static std::uint64_t shuffled(int offset, std::uint64_t block) { return (block * 5 + static_cast<std::uint64_t>(offset)) % kSlotCount; }
    static std::uint64_t unshuffled(int offset, std::uint64_t block) {
        return (block + kSlotCount - static_cast<std::uint64_t>(offset)) * 5 % kSlotCount;
    }
    template <class Renumber>
    std::uint64_t renumbered(std::uint64_t index, Renumber renumber) const {
        const std::uint64_t offset = index / arrangements(), rank = index % arrangements();
        return offset * arrangements() + renumber(static_cast<int>(offset), rank / blockSize()) * blockSize() + rank % blockSize();
    }

    const PatternSpace& plain_;
};

}  // namespace

// The numbered solver finds the breadth-first distance of positions at every distance up
// to 14; the level sizes are also those of the census.
TEST(KovaSolveSolver, NumberedAnswersHaveTheBreadthFirstDistance) {
    const auto levels = positionsByDistance(NumberedSpace{}, false, 14);
    const std::vector<std::size_t> sizes = {1, 4, 8, 8, 16, 32, 64, 80, 160, 272, 544, 752, 1500, 2360, 4696};
    for (std::size_t d = 0; d < levels.size(); ++d) {
        ASSERT_EQ(levels[d].size(), sizes[d]) << "distance " << d;
        const std::size_t step = std::max<std::size_t>(1, levels[d].size() / 12);
        for (std::size_t i = 0; i < levels[d].size(); i += step) {
            const std::vector<int> moves = smallNumberedSolver().solve(levels[d][i]);
            ASSERT_EQ(moves.size(), d);
            ASSERT_TRUE(isOrdered(play(levels[d][i], moves), false));
        }
    }
}

TEST(KovaSolveSolver, ColourAnswersHaveTheBreadthFirstDistance) {
    const auto levels = positionsByDistance(ColourSpace{}, true, 14);
    for (std::size_t d = 0; d < levels.size(); ++d) {
        const std::size_t step = std::max<std::size_t>(1, levels[d].size() / 12);
        for (std::size_t i = 0; i < levels[d].size(); i += step) {
            const std::vector<int> moves = colourSolver().solve(levels[d][i]);
            ASSERT_EQ(moves.size(), d);
            ASSERT_TRUE(isOrdered(play(levels[d][i], moves), true));
        }
    }
}

// The position of a random sequence, solved; the answer replayed from that position ends
// on the ordered cross, is never longer than the sequence, and its reverse played from
// the ordered cross gives the position back.
TEST(KovaSolveSolver, RoundTripsOfRandomSequences) {
    std::mt19937 random(2024);
    for (bool colours : {false, true}) {
        for (int trial = 0; trial < 40; ++trial) {
            const std::vector<int> sequence = randomMoves(random, 1 + trial % 24, colours);
            const CrossState position = play(orderedState(puzzleOf(colours)), sequence);
            const std::vector<int> answer = colours ? colourSolver().solve(position) : smallNumberedSolver().solve(position);
            EXPECT_LE(answer.size(), sequence.size());
            EXPECT_TRUE(isOrdered(play(position, answer), colours));
            EXPECT_EQ(play(orderedState(puzzleOf(colours)), reversedMoves(answer)), position);
        }
    }
}

// The census and the distance table are two searches; they must agree on a small space,
// and the census must switch to its backward levels without losing positions. From the
// goal and from a position one move away, since the backward levels look only at the
// offset pairs of one parity, which depends on the start's. Also on the same space
// numbered in shuffled blocks, which the census follows a block at a time.
TEST(KovaSolveCensus, AgreesWithTheDistanceTable) {
    const PatternSpace space({0, 5, 11});
    std::uint64_t oneMoveAway[4];
    space.neighbours(space.goalIndex(), oneMoveAway);
    for (const std::uint64_t start : {space.goalIndex(), oneMoveAway[0]}) {
        const std::vector<std::uint8_t> table = distanceTable(space, start, 3);
        std::vector<std::uint64_t> histogram;
        for (std::uint8_t d : table) {
            ASSERT_NE(d, kUnreached);
            if (d >= histogram.size()) histogram.resize(d + 1u);
            ++histogram[d];
        }
        int levels = 0;
        const auto counts = census(space, start, 3, [&](int, std::uint64_t, double) { ++levels; });
        EXPECT_EQ(counts, histogram) << "from " << start;
        EXPECT_EQ(levels, static_cast<int>(counts.size()));
        const ShuffledBlocksSpace shuffled(space);
        EXPECT_EQ(census(shuffled, shuffled.fromPlain(start), 3, {}), histogram) << "in shuffled blocks, from " << start;
    }
}

// Every grouped arrangement at every offset pair is reachable, at most 32 moves away.
TEST(KovaSolveCensus, GroupedPuzzleIsFullyReachable) {
    const std::span<const std::uint8_t> table = colourSolver().table().bytes();
    EXPECT_EQ(table.size(), 3326400u);
    EXPECT_EQ(std::count(table.begin(), table.end(), kUnreached), 0);
    EXPECT_EQ(*std::max_element(table.begin(), table.end()), 32);
}

// A pattern table's distance never exceeds the true one (what makes the search exact).
TEST(KovaSolveSolver, PatternBoundNeverExceedsTheDistance) {
    std::mt19937 random(99);
    for (int trial = 0; trial < 30; ++trial) {
        const CrossState position = play(orderedState(Puzzle::Numbers), randomMoves(random, 20));
        std::array<std::uint8_t, kSlotCount> slotOf{};
        for (int s = 0; s < kSlotCount; ++s) slotOf[position.pieceAt[s]] = static_cast<std::uint8_t>(s);
        EXPECT_LE(smallNumberedSolver().lowerBound(position.offset, slotOf),
                  static_cast<int>(smallNumberedSolver().solve(position).size()));
    }
}

// The cross turned half a circle is the same puzzle: every move at offset pair o is the
// opposite move at 8 - o on the turned slots, so the table of the opposite pieces is the
// table of a pattern read turned, entry by entry.
TEST(KovaSolveSolver, TurnedTableIsTheOppositePatternsTable) {
    const Geometry& g = geometry();
    for (int o = 0; o < kOffsetCount; ++o)
        for (int m = 0; m < kMoveCount; ++m) {
            ASSERT_EQ(g.target[o][m] < 0, g.target[8 - o][m ^ 1] < 0);
            if (g.target[o][m] < 0) continue;
            ASSERT_EQ(g.target[8 - o][m ^ 1], 8 - g.target[o][m]);
            for (int s = 0; s < kSlotCount; ++s) ASSERT_EQ(g.slotAfter[8 - o][m ^ 1][11 - s], 11 - g.slotAfter[o][m][s]);
        }

    const PatternTable low = buildPatternTable({0, 1, 2, 5}, 2);
    const PatternTable high = buildPatternTable({11, 10, 9, 6}, 2);
    const NumberedSpace space;
    std::mt19937_64 random(8);
    for (int trial = 0; trial < 20000; ++trial) {
        const CrossState position = space.stateAt(random() % space.size());
        std::array<std::uint8_t, kSlotCount> slotOf{};
        for (int s = 0; s < kSlotCount; ++s) slotOf[position.pieceAt[s]] = static_cast<std::uint8_t>(s);
        ASSERT_EQ(high.distances[high.space.indexOfSlots(position.offset, slotOf)],
                  low.distances[low.space.indexOfSlots(8 - position.offset, turnedSlots(slotOf))]);
    }
    // As the solver reads it: the turned table gives the bound the opposite table gives.
    const NumberedSolver direct({PatternTable{high.space, high.distances, false}});
    const NumberedSolver turned({PatternTable{low.space, low.distances, true}});
    for (int trial = 0; trial < 2000; ++trial) {
        const CrossState position = space.stateAt(random() % space.size());
        std::array<std::uint8_t, kSlotCount> slotOf{};
        for (int s = 0; s < kSlotCount; ++s) slotOf[position.pieceAt[s]] = static_cast<std::uint8_t>(s);
        ASSERT_EQ(direct.lowerBound(position.offset, slotOf), turned.lowerBound(position.offset, slotOf));
    }
}
