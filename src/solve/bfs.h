#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "solve/atomic_ref.h"
#include "solve/geometry.h"
#include "solve/spaces.h"
#include "solve/worker_thread.h"

namespace kova::solve {

inline constexpr std::uint8_t kUnreached = 255;

// The number of worker threads: every processor this program may run on, within limits.
int workerCount();

// Runs body(begin, end) over [0, count) in chunks of `chunk`, on `threads` threads.
template <class Body>
void parallelChunks(std::uint64_t count, std::uint64_t chunk, int threads, Body body) {
    std::atomic<std::uint64_t> nextChunk{0};
    auto work = [&] {
        for (;;) {
            const std::uint64_t begin = nextChunk.fetch_add(chunk, std::memory_order_relaxed);
            if (begin >= count) return;
            body(begin, std::min(count, begin + chunk));
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.push_back(startWorker(work));
    work();
    for (auto& thread : pool) thread.join();
}

// Called after each level of a distance table is complete, with its distance.
using LevelProgress = std::function<void(int)>;

// Distance from `start` of every position of `space`, one byte each (kUnreached where
// none). Level by level: the positions at distance d are found by a scan and give their
// unreached neighbours d + 1, so each entry is written once with its true distance.
// When `stop` becomes true the work ends early and the table is incomplete: the caller
// that set it throws it away.
template <class Space>
std::vector<std::uint8_t> distanceTable(const Space& space, std::uint64_t start, int threads,
                                        const std::atomic<bool>* stop = nullptr, const LevelProgress& progress = {}) {
    std::vector<std::uint8_t> table(space.size(), kUnreached);
    table[start] = 0;
    for (std::uint8_t depth = 0; depth < kUnreached - 1; ++depth) {
        std::atomic<bool> grew{false};
        parallelChunks(table.size(), 1 << 16, threads, [&](std::uint64_t begin, std::uint64_t end) {
            if (stop && stop->load(std::memory_order_relaxed)) return;
            bool found = false;
            std::uint64_t next[4];
            for (std::uint64_t i = begin; i < end; ++i) {
                if (std::atomic_ref<std::uint8_t>(table[i]).load(std::memory_order_relaxed) != depth) continue;
                const int count = space.neighbours(i, next);
                for (int k = 0; k < count; ++k) {
                    std::atomic_ref<std::uint8_t> entry(table[next[k]]);
                    if (entry.load(std::memory_order_relaxed) != kUnreached) continue;
                    entry.store(static_cast<std::uint8_t>(depth + 1), std::memory_order_relaxed);
                    found = true;
                }
            }
            if (found) grew.store(true, std::memory_order_relaxed);
        });
        if (!grew.load() || (stop && stop->load())) break;
        if (progress) progress(depth + 1);
    }
    return table;
}

// Called after each level of a census: its distance, its number of positions, the
// seconds since the start.
using CensusProgress = std::function<void(int, std::uint64_t, double)>;

// The census's two bits a position, 32 to a word: 0 not reached yet; 1 and 2 the level
// being expanded and the level being found, which swap roles at every level; 3 done. The
// fields past the last position read 3. The words are zeroed pages from the system, in
// huge pages where it offers them, since the census reaches them in no order at all.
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

// The fields of word w that stand for positions in [begin, end), as low bits.
inline std::uint64_t fieldsWithin(std::uint64_t w, std::uint64_t begin, std::uint64_t end) {
    const std::uint64_t first = w * CensusEntries::kPerWord;
    std::uint64_t mask = kLowBits;
    if (begin > first) mask &= ~0ull << CensusEntries::shiftOf(begin);
    if (end < first + CensusEntries::kPerWord) mask &= (1ull << CensusEntries::shiftOf(end)) - 1;
    return mask;
}

}  // namespace census_detail

// The number of positions at each distance from `start`, breadth first, at two bits a
// position (CensusEntries).
//
// While the unreached positions far outnumber the level, the level is expanded forwards:
// each of its positions marks its unreached neighbours, then itself done. After that, each
// unreached position that can be one move further looks for a neighbour in the level and
// stops at the first: fewer positions to look at, and each thread writes only its own
// words. Which positions can be one move further: every move shifts one arm by one cell,
// so it changes the parity of xOffset + yOffset; the positions at distance d + 1 lie at
// the offset pairs of the other parity from those at distance d. A level found that way is
// not marked done, and need not be: a position two levels back keeps the label of the
// current level, but it is never the neighbour of an unreached position.
template <class Space>
std::vector<std::uint64_t> census(const Space& space, std::uint64_t start, int threads, const CensusProgress& progress) {
    using namespace census_detail;
    const auto began = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    const std::uint64_t size = space.size();
    const std::uint64_t perOffset = space.arrangements();
    auto parityOf = [](std::uint64_t offset) { return static_cast<int>((offset / 3 + offset % 3) % 2); };
    CensusEntries entries(size);
    entries.word(start / CensusEntries::kPerWord).fetch_or(1ull << CensusEntries::shiftOf(start));

    // While expanding forwards, which chunks of words hold positions of the level.
    constexpr std::uint64_t kChunk = 1 << 10;  // words
    const std::uint64_t chunks = (entries.wordCount() + kChunk - 1) / kChunk;
    std::vector<std::uint8_t> levelChunks(chunks, 0), nextChunks(chunks, 0);
    levelChunks[start / CensusEntries::kPerWord / kChunk] = 1;

    std::vector<std::uint64_t> counts{1};
    std::uint64_t unreached = size - 1;
    bool backwards = false;
    if (progress) progress(0, 1, seconds());
    while (unreached > 0) {
        const auto depth = static_cast<int>(counts.size() - 1);
        const std::uint64_t level = depth % 2 ? 2 : 1;  // the label of distance `depth`
        const std::uint64_t found = 3 - level;          // that of distance depth + 1
        // Looking backwards costs a look at each candidate, forwards four neighbours of
        // each position of the level; a candidate stops at its first neighbour found.
        backwards = backwards || unreached / 4 < counts.back();
        std::atomic<std::uint64_t> total{0};
        if (!backwards) {
            parallelChunks(chunks, 1, threads, [&](std::uint64_t begin, std::uint64_t end) {
                std::uint64_t local = 0;
                std::uint64_t nb[CensusEntries::kPerWord * 4];
                for (std::uint64_t c = begin; c < end; ++c) {
                    if (!levelChunks[c]) continue;
                    const std::uint64_t lastWord = std::min(entries.wordCount(), (c + 1) * kChunk);
                    for (std::uint64_t w = c * kChunk; w < lastWord; ++w) {
                        const std::uint64_t mine = fieldsEqual(entries.word(w).load(std::memory_order_relaxed), level);
                        if (!mine) continue;
                        // All the neighbours first, their words asked for at once, so that
                        // the memory fetches overlap.
                        int listed = 0;
                        for (std::uint64_t bits = mine; bits; bits &= bits - 1) {
                            const auto position = space.unrank(w * CensusEntries::kPerWord + static_cast<unsigned>(std::countr_zero(bits)) / 2);
                            for (int m = 0; m < kMoveCount; ++m) {
                                const std::uint64_t next = space.neighbour(position, m);
                                if (next == kNoNeighbour) continue;
                                entries.prefetch(next);
                                nb[listed++] = next;
                            }
                        }
                        for (int k = 0; k < listed; ++k) {
                            const unsigned shift = CensusEntries::shiftOf(nb[k]);
                            const std::atomic_ref<std::uint64_t> target = entries.word(nb[k] / CensusEntries::kPerWord);
                            if ((target.load(std::memory_order_relaxed) >> shift) & 3) continue;
                            // An unreached entry changes only to `found`, so setting that bit
                            // is safe, and whoever sets it first has found the position.
                            const std::uint64_t bit = found << shift;
                            if (target.fetch_or(bit, std::memory_order_relaxed) & bit) continue;
                            ++local;
                            const std::atomic_ref<std::uint8_t> flag(nextChunks[nb[k] / CensusEntries::kPerWord / kChunk]);
                            if (!flag.load(std::memory_order_relaxed)) flag.store(1, std::memory_order_relaxed);
                        }
                        entries.word(w).fetch_or(mine * 3, std::memory_order_relaxed);  // 1 or 2 becomes 3
                    }
                }
                total.fetch_add(local, std::memory_order_relaxed);
            });
            levelChunks.swap(nextChunks);
            std::fill(nextChunks.begin(), nextChunks.end(), 0);
        } else {
            const int wantedParity = (parityOf(start / perOffset) + depth + 1) % 2;
            constexpr std::uint64_t kPerWord = CensusEntries::kPerWord;
            parallelChunks(entries.wordCount(), kChunk, threads, [&](std::uint64_t begin, std::uint64_t end) {
                std::uint64_t local = 0;
                std::uint64_t nb[kPerWord];
                std::uint8_t fieldOf[kPerWord];
                typename Space::Unranked position[kPerWord];
                // The offset pairs these words hold, those of the wanted parity only.
                const std::uint64_t lastPosition = std::min(size, end * kPerWord) - 1;
                for (std::uint64_t offset = begin * kPerWord / perOffset; offset <= lastPosition / perOffset; ++offset) {
                    if (parityOf(offset) != wantedParity) continue;
                    const std::uint64_t first = offset * perOffset, last = std::min(size, first + perOffset);
                    const std::uint64_t lastWord = std::min(end, (last + kPerWord - 1) / kPerWord);
                    for (std::uint64_t w = std::max(begin, first / kPerWord); w < lastWord; ++w) {
                        const std::uint64_t old = entries.word(w).load(std::memory_order_relaxed);
                        const std::uint64_t open = fieldsEqual(old, 0) & fieldsWithin(w, first, last);
                        if (!open) continue;
                        // Move by move, each candidate not found yet ranks its neighbour and
                        // asks for its word; then those words are read. So a candidate stops
                        // at its first neighbour in the level, and the fetches overlap.
                        int candidates = 0;
                        for (std::uint64_t bits = open; bits; bits &= bits - 1, ++candidates) {
                            const auto bit = static_cast<unsigned>(std::countr_zero(bits));
                            fieldOf[candidates] = static_cast<std::uint8_t>(bit);
                            position[candidates] = space.unrank(w * CensusEntries::kPerWord + bit / 2);
                        }
                        std::uint64_t fresh = 0;
                        for (int m = 0; m < kMoveCount && candidates > 0; ++m) {
                            for (int c = 0; c < candidates; ++c) {
                                nb[c] = space.neighbour(position[c], m);
                                if (nb[c] != kNoNeighbour) entries.prefetch(nb[c]);
                            }
                            int left = 0;
                            for (int c = 0; c < candidates; ++c) {
                                if (nb[c] != kNoNeighbour && entries.entry(nb[c]) == level) {
                                    fresh |= 1ull << fieldOf[c];
                                    continue;
                                }
                                fieldOf[left] = fieldOf[c];
                                position[left++] = position[c];
                            }
                            candidates = left;
                        }
                        if (!fresh) continue;
                        // Other threads only read this word in this pass: the offset pair
                        // that may share it has the other parity.
                        entries.word(w).fetch_or(fresh * found, std::memory_order_relaxed);
                        local += static_cast<std::uint64_t>(std::popcount(fresh));
                    }
                }
                total.fetch_add(local, std::memory_order_relaxed);
            });
        }
        const std::uint64_t levelSize = total.load();
        if (levelSize == 0) break;
        counts.push_back(levelSize);
        unreached -= levelSize;
        if (progress) progress(depth + 1, levelSize, seconds());
    }
    return counts;
}

}  // namespace kova::solve
