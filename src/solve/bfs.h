#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "solve/atomic_ref.h"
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
    // The browser's build keeps its spaces within its memory, and so within std::size_t.
    std::vector<std::uint8_t> table(static_cast<std::size_t>(space.size()), kUnreached);
    table[static_cast<std::size_t>(start)] = 0;
    for (std::uint8_t depth = 0; depth < kUnreached - 1; ++depth) {
        std::atomic<bool> grew{false};
        parallelChunks(table.size(), 1 << 16, threads, [&](std::uint64_t begin, std::uint64_t end) {
            if (stop && stop->load(std::memory_order_relaxed)) return;
            bool found = false;
            std::uint64_t next[4];
            for (std::uint64_t i = begin; i < end; ++i) {
                if (std::atomic_ref<std::uint8_t>(table[static_cast<std::size_t>(i)]).load(std::memory_order_relaxed) != depth) continue;
                const int count = space.neighbours(i, next);
                for (int k = 0; k < count; ++k) {
                    std::atomic_ref<std::uint8_t> entry(table[static_cast<std::size_t>(next[k])]);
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

}  // namespace kova::solve
