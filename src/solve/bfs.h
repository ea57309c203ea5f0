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

namespace kova::solve {

inline constexpr std::uint8_t kUnreached = 255;

// The number of worker threads: every processor, within limits.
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
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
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

// The number of positions at each distance from `start`. Three bit sets (reached, this
// level, next level) keep it at 3 bits a position. Early levels are expanded forwards;
// once fewer positions remain unreached than the level holds, each unreached position
// instead looks for a neighbour in the level, which finds the same set with less work.
template <class Space>
std::vector<std::uint64_t> census(const Space& space, std::uint64_t start, int threads, const CensusProgress& progress) {
    const auto began = std::chrono::steady_clock::now();
    const std::uint64_t size = space.size();
    const std::uint64_t words = (size + 63) / 64;
    std::vector<std::uint64_t> reached(words, 0), level(words, 0), next(words, 0);
    reached[start / 64] |= 1ull << (start % 64);
    level[start / 64] |= 1ull << (start % 64);
    std::vector<std::uint64_t> counts{1};
    std::uint64_t unreached = size - 1;
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    if (progress) progress(0, 1, seconds());
    const std::uint64_t chunk = 1 << 12;  // words
    while (unreached > 0) {
        std::atomic<std::uint64_t> found{0};
        if (unreached >= counts.back()) {
            parallelChunks(words, chunk, threads, [&](std::uint64_t begin, std::uint64_t end) {
                std::uint64_t local = 0;
                std::uint64_t nb[4];
                for (std::uint64_t w = begin; w < end; ++w) {
                    for (std::uint64_t bits = level[w]; bits; bits &= bits - 1) {
                        const int count = space.neighbours(w * 64 + static_cast<std::uint64_t>(std::countr_zero(bits)), nb);
                        for (int k = 0; k < count; ++k) {
                            const std::uint64_t bit = 1ull << (nb[k] % 64);
                            std::atomic_ref<std::uint64_t> seen(reached[nb[k] / 64]);
                            if (seen.load(std::memory_order_relaxed) & bit) continue;
                            if (seen.fetch_or(bit, std::memory_order_relaxed) & bit) continue;
                            std::atomic_ref<std::uint64_t>(next[nb[k] / 64]).fetch_or(bit, std::memory_order_relaxed);
                            ++local;
                        }
                    }
                }
                found.fetch_add(local, std::memory_order_relaxed);
            });
        } else {
            parallelChunks(words, chunk, threads, [&](std::uint64_t begin, std::uint64_t end) {
                std::uint64_t local = 0;
                std::uint64_t nb[4];
                for (std::uint64_t w = begin; w < end; ++w) {
                    std::uint64_t open = ~reached[w];
                    if (w == words - 1 && size % 64) open &= (1ull << (size % 64)) - 1;
                    std::uint64_t fresh = 0;
                    for (; open; open &= open - 1) {
                        const int bitIndex = std::countr_zero(open);
                        const int count = space.neighbours(w * 64 + static_cast<std::uint64_t>(bitIndex), nb);
                        for (int k = 0; k < count; ++k) {
                            if (level[nb[k] / 64] & (1ull << (nb[k] % 64))) {
                                fresh |= 1ull << bitIndex;
                                break;
                            }
                        }
                    }
                    reached[w] |= fresh;
                    next[w] = fresh;
                    local += static_cast<std::uint64_t>(std::popcount(fresh));
                }
                found.fetch_add(local, std::memory_order_relaxed);
            });
        }
        const std::uint64_t total = found.load();
        if (total == 0) break;
        counts.push_back(total);
        unreached -= total;
        level.swap(next);
        std::fill(next.begin(), next.end(), 0);
        if (progress) progress(static_cast<int>(counts.size() - 1), total, seconds());
    }
    return counts;
}

}  // namespace kova::solve
