#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "solve/atomic_ref.h"
#include "solve/bfs.h"
#include "solve/geometry.h"
#include "solve/spaces.h"

namespace kova::solve {

// Called after each level of a census: its distance, its number of positions, the
// seconds since the start.
using CensusProgress = std::function<void(int, std::uint64_t, double)>;

// Where a census's time went, for its benchmark (kova-solve-bench --censo). The seconds
// are those of the whole pass, on every thread, summed over its levels.
struct CensusStatistics {
    double setUpSeconds = 0;         // the pages of the entries zeroed
    int forwardLevels = 0;
    double forwardBlockSeconds = 0;  // forwards: the passes over blocks
    double forwardRankSeconds = 0;   // forwards: the positions of the level ranked
    int backwardLevels = 0;
    double backwardSeconds = 0;      // backwards: blocks and look-ups, in one pass
    std::uint64_t words = 0;         // words of positions passed a block at a time
    std::uint64_t unranked = 0;      // positions taken apart to rank their neighbours
    std::uint64_t ranked = 0;        // neighbours ranked and looked up

    template <class Work>
    void add(const Work& work, bool backwards, double blockSeconds, double rankSeconds) {
        if (backwards) {
            ++backwardLevels;
            backwardSeconds += blockSeconds;
        } else {
            ++forwardLevels;
            forwardBlockSeconds += blockSeconds;
            forwardRankSeconds += rankSeconds;
        }
        words += work.words;
        unranked += work.unranked;
        ranked += work.ranked;
    }
};

// The census's two bits a position, 32 to a word: 0 not reached yet; 1 and 2 the level
// being expanded and the level being found, which swap roles at every level; 3 done. The
// fields past the last position read 3. The words are zeroed pages from the system, in
// huge pages where it offers them: a census of NUMEROS goes over its 514 MiB at every level.
class CensusEntries {
public:
    static constexpr std::uint64_t kPerWord = 32;

    explicit CensusEntries(std::uint64_t positions);
    ~CensusEntries();
    CensusEntries(const CensusEntries&) = delete;
    CensusEntries& operator=(const CensusEntries&) = delete;

    std::uint64_t wordCount() const { return wordCount_; }
    std::atomic_ref<std::uint64_t> word(std::uint64_t w) const { return std::atomic_ref<std::uint64_t>(words_[w]); }
    std::uint64_t entry(std::uint64_t position) const {
        return (word(position / kPerWord).load(std::memory_order_relaxed) >> shiftOf(position)) & 3;
    }
    static unsigned shiftOf(std::uint64_t position) { return static_cast<unsigned>(2 * (position % kPerWord)); }
    // Asks for the word of `position` ahead of its use.
    void prefetch(std::uint64_t position) const { __builtin_prefetch(words_ + position / kPerWord); }

private:
    std::uint64_t* words_ = nullptr;
    std::uint64_t wordCount_ = 0;
    [[maybe_unused]] bool mapped_ = false;
};

namespace census_detail {

inline constexpr std::uint64_t kLowBits = 0x5555555555555555;

// The low bit of every two-bit field of `word` that holds `value`.
inline std::uint64_t fieldsEqual(std::uint64_t word, std::uint64_t value) {
    const std::uint64_t diff = word ^ (value * kLowBits);
    return ~(diff | (diff >> 1)) & kLowBits;
}

// Every move shifts one arm by one cell, so it changes the parity of xOffset + yOffset:
// the positions at distance d + 1 lie at the offset pairs of the other parity from those
// at distance d.
inline int offsetParity(int offset) {
    const BarOffsets at = offsetsOf(offset);
    return (at.xOffset + at.yOffset) % 2;
}

// True when `move` leaves every piece in its slot, as the horizontal arm's moves do: in a
// space that ranks an arrangement by what its slots hold, such a move keeps the rank.
bool keepsEverySlot(int offset, int move);

// How a census lays out the positions of a space and which moves it follows a whole block
// of positions at a time.
//
// A space may number its positions in blocks (NumberedCensusSpace): blockSize() positions
// of one offset pair, which some moves send whole, position for position, to a block of
// the target offset pair (movedBlock()); those blocks form groups, one block at each
// offset pair (blockOfGroup()). Any other space is one block per offset pair, which the
// moves that keep every slot send onto itself. Each block starts on a word of its own
// (where its size is not a multiple of 32, the fields left over read "done").
template <class Space>
class Layout {
public:
    static constexpr std::uint64_t kPerWord = CensusEntries::kPerWord;
    static constexpr bool kHasBlocks = requires(const Space& s) { s.movedBlock(0, 0, std::uint64_t{0}); };

    struct BlockMove {
        int move = 0;
        int target = 0;
    };

    explicit Layout(const Space& space) : space_(space), arrangements_(space.arrangements()) {
        if constexpr (kHasBlocks) blockSize_ = space.blockSize();
        else blockSize_ = arrangements_;
        blocksPerOffset_ = arrangements_ / blockSize_;
        blockWords_ = (blockSize_ + kPerWord - 1) / kPerWord;
        padded_ = blockSize_ % kPerWord != 0;
        // Pieces of a block of at most 1024 words (8 KB), and at least 64 pieces in all,
        // so that every thread has work even on a small space.
        piecesPerBlock_ = std::max((blockWords_ + 1023) / 1024, std::min(blockWords_, (64 + blocksPerOffset_ - 1) / blocksPerOffset_));
        pieceWords_ = (blockWords_ + piecesPerBlock_ - 1) / piecesPerBlock_;
        windowShift_ = std::min(10, static_cast<int>(std::bit_width(pieceWords_ - 1)));
        const Geometry& g = geometry();
        for (int o = 0; o < kOffsetCount; ++o)
            for (int m = 0; m < kMoveCount; ++m) {
                const int t = g.target[o][m];
                if (t < 0) continue;
                if (movedBlock(o, m, 0) == kNoBlock) {
                    rankedMoves_[o].push_back(m);
                    continue;
                }
                blockMoves_[o].push_back({m, t});
                // A position found through a block is never looked for by rank, so the move
                // back must map blocks too.
                assert(movedBlock(t, m ^ 1, movedBlock(o, m, 0)) == 0);
            }
    }

    std::uint64_t wordCount() const { return kOffsetCount * wordsPerOffset(); }
    std::uint64_t wordsPerOffset() const { return blocksPerOffset_ * blockWords_; }
    std::uint64_t groupCount() const { return blocksPerOffset_; }
    std::uint64_t blockWords() const { return blockWords_; }
    std::uint64_t piecesPerBlock() const { return piecesPerBlock_; }
    std::uint64_t pieceWords() const { return pieceWords_; }
    // The census notes which stretches of 2^windowShift() words hold positions of a level.
    int windowShift() const { return windowShift_; }
    std::uint64_t firstWord(int offset, std::uint64_t block) const {
        return (static_cast<std::uint64_t>(offset) * blocksPerOffset_ + block) * blockWords_;
    }

    // The field of a position of the space, and the position of a field.
    std::uint64_t fieldOf(std::uint64_t index) const {
        if (!padded_) return index;
        const std::uint64_t offset = index / arrangements_, rank = index % arrangements_;
        return (offset * blocksPerOffset_ + rank / blockSize_) * blockWords_ * kPerWord + rank % blockSize_;
    }
    std::uint64_t indexOf(std::uint64_t field) const {
        if (!padded_) return field;
        const std::uint64_t block = field / (blockWords_ * kPerWord), within = field % (blockWords_ * kPerWord);
        return (block / blocksPerOffset_) * arrangements_ + (block % blocksPerOffset_) * blockSize_ + within;
    }
    void markPaddingDone(const CensusEntries& entries) const {
        if (!padded_) return;
        for (std::uint64_t block = 0; block < kOffsetCount * blocksPerOffset_; ++block) {
            const std::uint64_t lastWord = (block + 1) * blockWords_ - 1;
            entries.word(lastWord).fetch_or(~0ull << CensusEntries::shiftOf(blockSize_), std::memory_order_relaxed);
        }
    }

    std::uint64_t movedBlock(int offset, int move, std::uint64_t block) const {
        if constexpr (kHasBlocks) return space_.movedBlock(offset, move, block);
        else return keepsEverySlot(offset, move) ? block : kNoBlock;
    }
    std::uint64_t blockOfGroup(int offset, std::uint64_t group) const {
        if constexpr (kHasBlocks) return space_.blockOfGroup(offset, group);
        else return group;
    }
    const std::vector<BlockMove>& blockMoves(int offset) const { return blockMoves_[offset]; }
    const std::vector<int>& rankedMoves(int offset) const { return rankedMoves_[offset]; }

private:
    const Space& space_;
    std::uint64_t arrangements_;
    std::uint64_t blockSize_ = 0;
    std::uint64_t blocksPerOffset_ = 0;
    std::uint64_t blockWords_ = 0;
    std::uint64_t piecesPerBlock_ = 0;
    std::uint64_t pieceWords_ = 0;
    int windowShift_ = 0;
    bool padded_ = false;
    std::array<std::vector<BlockMove>, kOffsetCount> blockMoves_;
    std::array<std::vector<int>, kOffsetCount> rankedMoves_;
};

// One census (see census() below).
template <class Space>
class Census {
public:
    Census(const Space& space, int threads)
        : space_(space), layout_(space), entries_(layout_.wordCount() * kPerWord), threads_(threads),
          levelWindows_(windowCount(), 0), nextWindows_(windowCount(), 0) {}

    std::vector<std::uint64_t> run(std::uint64_t start, const CensusProgress& progress, CensusStatistics* statistics) {
        const auto began = std::chrono::steady_clock::now();
        auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
        CensusStatistics tally;
        touchEveryPage();
        tally.setUpSeconds = seconds();
        const std::uint64_t startField = layout_.fieldOf(start);
        entries_.word(startField / kPerWord).fetch_or(1ull << CensusEntries::shiftOf(startField));
        levelWindows_[windowOf(startField / kPerWord)] = 1;
        const int startParity = offsetParity(static_cast<int>(start / space_.arrangements()));

        std::vector<std::uint64_t> counts{1};
        std::uint64_t unreached = space_.size() - 1;
        bool backwards = false;
        if (progress) progress(0, 1, seconds());
        while (unreached > 0) {
            const auto depth = static_cast<int>(counts.size() - 1);
            Level level;
            level.label = depth % 2 ? 2 : 1;
            level.found = 3 - level.label;
            level.parity = (startParity + depth + 1) % 2;
            // Forwards each position of the level ranks its neighbours; backwards each
            // unreached one ranks its own until it finds one in the level. Backwards costs
            // less once the unreached are not many more than the level.
            backwards = backwards || unreached / 4 < counts.back();
            level.backwards = backwards;
            const double levelStart = seconds();
            Work work = findThroughBlocks(level);
            const double blocksEnd = seconds();
            if (!backwards) work += findForwardsByRank(level);
            tally.add(work, backwards, blocksEnd - levelStart, seconds() - blocksEnd);
            levelWindows_.swap(nextWindows_);
            std::fill(nextWindows_.begin(), nextWindows_.end(), 0);
            if (work.found == 0) break;
            counts.push_back(work.found);
            unreached -= work.found;
            if (progress) progress(depth + 1, work.found, seconds());
        }
        if (statistics) *statistics = tally;
        return counts;
    }

private:
    static constexpr std::uint64_t kPerWord = CensusEntries::kPerWord;
    using Unranked = typename Space::Unranked;

    struct Level {
        std::uint64_t label = 1;  // of the positions at the level's distance
        std::uint64_t found = 2;  // of those found one move further
        int parity = 0;           // of the offset pairs where those lie
        bool backwards = false;
    };

    // What a pass did: the positions it found, and the work of it that CensusStatistics counts.
    struct Work {
        std::uint64_t found = 0;
        std::uint64_t words = 0;
        std::uint64_t unranked = 0;
        std::uint64_t ranked = 0;

        Work& operator+=(const Work& other) {
            found += other.found;
            words += other.words;
            unranked += other.unranked;
            ranked += other.ranked;
            return *this;
        }
    };

    // Runs pass(begin, end, work) over [0, count) on every thread, and adds up their work.
    template <class Pass>
    Work inParallel(std::uint64_t count, std::uint64_t chunk, Pass pass) {
        std::mutex adding;
        Work total;
        parallelChunks(count, chunk, threads_, [&](std::uint64_t begin, std::uint64_t end) {
            Work work;
            pass(begin, end, work);
            const std::lock_guard lock(adding);
            total += work;
        });
        return total;
    }

    // The system zeroes each page when it is first written: all of them at the start, on
    // every thread, rather than one by one during the first levels.
    void touchEveryPage() {
        const std::uint64_t pageWords = 4096 / sizeof(std::uint64_t);
        parallelChunks(entries_.wordCount(), 1024 * pageWords, threads_, [&](std::uint64_t begin, std::uint64_t end) {
            for (std::uint64_t w = begin; w < end; w += pageWords) entries_.word(w).store(0, std::memory_order_relaxed);
        });
        layout_.markPaddingDone(entries_);
    }

    std::uint64_t windowCount() const { return (layout_.wordCount() >> layout_.windowShift()) + 1; }
    std::uint64_t windowOf(std::uint64_t word) const { return word >> layout_.windowShift(); }
    void flagNext(std::uint64_t word) {
        const std::atomic_ref<std::uint8_t> flag(nextWindows_[windowOf(word)]);
        if (!flag.load(std::memory_order_relaxed)) flag.store(1, std::memory_order_relaxed);
    }
    bool anyFlagged(std::uint64_t firstWord, std::uint64_t words) const {
        for (std::uint64_t w = windowOf(firstWord); w <= windowOf(firstWord + words - 1); ++w)
            if (levelWindows_[w]) return true;
        return false;
    }

    // The moves that map blocks, a block at a time, bit by bit: each thread takes pieces of
    // a group of blocks and, at each offset pair where the next level lies, marks the
    // unreached positions whose counterparts in the blocks the moves lead to are in the
    // level. A group's blocks are read together, so each word comes from memory once.
    // Backwards, the same pass also looks for the rest by rank (lookBackByRank).
    Work findThroughBlocks(const Level& level) {
        const std::uint64_t units = layout_.groupCount() * layout_.piecesPerBlock();
        return inParallel(units, std::max<std::uint64_t>(1, units / 256), [&](std::uint64_t begin, std::uint64_t end, Work& work) {
            for (std::uint64_t unit = begin; unit < end; ++unit) {
                const std::uint64_t group = unit / layout_.piecesPerBlock();
                const std::uint64_t first = unit % layout_.piecesPerBlock() * layout_.pieceWords();
                const std::uint64_t words = std::min(layout_.blockWords(), first + layout_.pieceWords()) - first;
                for (int o = 0; o < kOffsetCount; ++o) {
                    if (offsetParity(o) != level.parity) continue;
                    const std::uint64_t block = layout_.blockOfGroup(o, group);
                    std::array<std::uint64_t, kMoveCount> sources{};
                    int sourceCount = 0;
                    bool active = level.backwards;
                    for (const auto& step : layout_.blockMoves(o)) {
                        const std::uint64_t source = layout_.firstWord(step.target, layout_.movedBlock(o, step.move, block)) + first;
                        sources[sourceCount++] = source;
                        active = active || anyFlagged(source, words);
                    }
                    if (active) findInPiece(level, o, layout_.firstWord(o, block) + first, words, sources, sourceCount, work);
                }
            }
        });
    }

    void findInPiece(const Level& level, int offset, std::uint64_t target, std::uint64_t words,
                     const std::array<std::uint64_t, kMoveCount>& sources, int sourceCount, Work& work) {
        const bool byRank = level.backwards && !layout_.rankedMoves(offset).empty();
        work.words += words;
        for (std::uint64_t i = 0; i < words; ++i) {
            const std::atomic_ref<std::uint64_t> word = entries_.word(target + i);
            const std::uint64_t old = word.load(std::memory_order_relaxed);
            const std::uint64_t open = fieldsEqual(old, 0);
            if (!open) continue;
            std::uint64_t near = 0;
            for (int k = 0; k < sourceCount; ++k) near |= fieldsEqual(entries_.word(sources[k] + i).load(std::memory_order_relaxed), level.label);
            std::uint64_t fresh = open & near;
            if (byRank && fresh != open) fresh |= lookBackByRank(level, offset, target + i, open & ~fresh, work);
            if (!fresh) continue;
            // Only this thread writes this word in this pass; the others only read the
            // fields of the level, which stay as they are.
            word.store(old | fresh * level.found, std::memory_order_relaxed);
            work.found += static_cast<std::uint64_t>(std::popcount(fresh));
            flagNext(target + i);
        }
    }

    // Of the unreached positions of `word` (as low bits), those with a neighbour in the
    // level by a ranked move. Move by move, each one not found yet ranks its neighbour and
    // asks for its word; then those words are read. So each stops at its first neighbour
    // found, and the fetches overlap.
    std::uint64_t lookBackByRank(const Level& level, int offset, std::uint64_t word, std::uint64_t candidates, Work& work) const {
        // Filled as far as `count` only.
        std::uint8_t fieldOf[kPerWord];
        Unranked position[kPerWord];
        std::uint64_t next[kPerWord];
        int count = 0;
        for (std::uint64_t bits = candidates; bits; bits &= bits - 1, ++count) {
            const auto bit = static_cast<unsigned>(std::countr_zero(bits));
            fieldOf[count] = static_cast<std::uint8_t>(bit);
            position[count] = space_.unrank(layout_.indexOf(word * kPerWord + bit / 2));
        }
        work.unranked += static_cast<std::uint64_t>(count);
        std::uint64_t fresh = 0;
        for (const int move : layout_.rankedMoves(offset)) {
            for (int c = 0; c < count; ++c) {
                next[c] = layout_.fieldOf(space_.neighbour(position[c], move));
                entries_.prefetch(next[c]);
            }
            work.ranked += static_cast<std::uint64_t>(count);
            int left = 0;
            for (int c = 0; c < count; ++c) {
                if (entries_.entry(next[c]) == level.label) {
                    fresh |= 1ull << fieldOf[c];
                    continue;
                }
                fieldOf[left] = fieldOf[c];
                position[left++] = position[c];
            }
            count = left;
            if (count == 0) break;
        }
        return fresh;
    }

    // Forwards, after the blocks: each position of the level ranks its neighbours by the
    // other moves and marks the unreached ones, then is marked done. Only the stretches of
    // words noted at the last level are read.
    Work findForwardsByRank(const Level& level) {
        const std::uint64_t windowWords = 1ull << layout_.windowShift();
        const std::uint64_t windows = windowCount();
        // In runs of 64 Ki words (some 90 blocks of NUMEROS), so that no two threads mark the
        // same neighbours' words at once.
        const std::uint64_t chunk = std::max<std::uint64_t>(1, (1 << 16) >> layout_.windowShift());
        return inParallel(windows, chunk, [&](std::uint64_t begin, std::uint64_t end, Work& work) {
            Neighbours neighbours;
            for (std::uint64_t w = begin; w < end; ++w) {
                if (!levelWindows_[w]) continue;
                const std::uint64_t last = std::min(layout_.wordCount(), (w + 1) * windowWords);
                // A stretch may straddle two offset pairs, which have their own moves.
                for (std::uint64_t word = w * windowWords; word < last;) {
                    const auto offset = static_cast<int>(word / layout_.wordsPerOffset());
                    const std::uint64_t stop = std::min(last, (offset + 1) * layout_.wordsPerOffset());
                    for (; word < stop; ++word) expandByRank(level, offset, word, neighbours, work);
                }
            }
            markNeighbours(level, neighbours, work);
        });
    }

    // Neighbours ranked, their words asked for, not marked yet: those of several words
    // together, so that many memory fetches overlap.
    struct Neighbours {
        static constexpr int kMarkAt = 192;
        std::uint64_t fields[kMarkAt + kPerWord * kMoveCount];
        int count = 0;
    };

    void expandByRank(const Level& level, int offset, std::uint64_t word, Neighbours& neighbours, Work& work) {
        const std::uint64_t mine = fieldsEqual(entries_.word(word).load(std::memory_order_relaxed), level.label);
        if (!mine) return;
        const auto& moves = layout_.rankedMoves(offset);
        for (std::uint64_t bits = moves.empty() ? 0 : mine; bits; bits &= bits - 1) {
            const auto position = space_.unrank(layout_.indexOf(word * kPerWord + static_cast<unsigned>(std::countr_zero(bits)) / 2));
            ++work.unranked;
            for (const int move : moves) {
                const std::uint64_t field = layout_.fieldOf(space_.neighbour(position, move));
                entries_.prefetch(field);
                neighbours.fields[neighbours.count++] = field;
            }
        }
        entries_.word(word).fetch_or(mine * 3, std::memory_order_relaxed);  // 1 or 2 becomes 3
        if (neighbours.count >= Neighbours::kMarkAt) markNeighbours(level, neighbours, work);
    }

    void markNeighbours(const Level& level, Neighbours& neighbours, Work& work) {
        work.ranked += static_cast<std::uint64_t>(neighbours.count);
        for (int k = 0; k < neighbours.count; ++k) {
            const std::uint64_t field = neighbours.fields[k];
            const unsigned shift = CensusEntries::shiftOf(field);
            const std::atomic_ref<std::uint64_t> target = entries_.word(field / kPerWord);
            if ((target.load(std::memory_order_relaxed) >> shift) & 3) continue;
            // An unreached entry changes only to `found`, so setting that bit is safe, and
            // whoever sets it first has found the position. (One bit, tested as one: a
            // single locked instruction.)
            const std::uint64_t bit = 1ull << (shift + static_cast<unsigned>(level.found - 1));
            if (target.fetch_or(bit, std::memory_order_relaxed) & bit) continue;
            ++work.found;
            flagNext(field / kPerWord);
        }
        neighbours.count = 0;
    }

    const Space& space_;
    Layout<Space> layout_;
    CensusEntries entries_;
    int threads_;
    // Per stretch of words, whether it holds positions of the level (nextWindows_: of the
    // next level). Kept forwards only.
    std::vector<std::uint8_t> levelWindows_, nextWindows_;
};

}  // namespace census_detail

// The number of positions at each distance from `start`, breadth first, at two bits a
// position (CensusEntries).
//
// Level by level, the positions one move further than the level are found in two ways.
// The moves that send whole blocks of positions to whole blocks (Layout) are followed a
// block at a time, on 32 positions at once, reading memory in order. The other moves rank
// each neighbour: forwards while the unreached positions far outnumber the level (each
// position of the level marks its unreached neighbours, then itself done); after that,
// backwards, where each unreached position that can be one move further looks for a
// neighbour in the level and stops at the first: fewer positions to look at, and each
// thread writes only its own words. Only the offset pairs of the next level's parity
// are looked at. A level found backwards is not marked done, and need not be: a position
// two levels back keeps the label of the current level, but it is never the neighbour of
// an unreached position.
template <class Space>
std::vector<std::uint64_t> census(const Space& space, std::uint64_t start, int threads, const CensusProgress& progress,
                                  CensusStatistics* statistics = nullptr) {
    return census_detail::Census<Space>(space, threads).run(start, progress, statistics);
}

}  // namespace kova::solve
