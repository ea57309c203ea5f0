// A plain breadth-first search over every NUMEROS position, one byte each: the yardstick
// that `kova-solve --census` is timed against (docs/kova-solve.md). It shares nothing with
// the solver but the puzzle's own moves: its own slot maps, its own numbering, its own
// loop. Built only with -DKOVA_PLAIN_BFS=ON, as build/kova-plain-bfs, optimised for the
// processor it is built on; it needs 2.1 GiB.
//
// The numbering: offset pair (x * 3 + y) times 12!/2, plus the Lehmer code of the pieces
// in the first ten slots (slots in reading order); the last two pieces follow from the
// one parity that each offset pair allows. Each level scans the whole table for the
// positions at distance d and writes d + 1 into their unreached neighbours.
//
// `kova-plain-bfs FROM` also lists, after the counts, the number of every position at
// distance FROM or more, one "far DISTANCE NUMBER" line each. This numbering is the deal
// codes' numbering of NUMEROS (puzzle/deal_code.h), so the list is where the farthest deals
// of `kova --distancia` come from (src/hints/far_deals.cpp).
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/mman.h>

#include "puzzle/board.h"
#include "puzzle/layouts.h"

namespace {

using kova::BarOffsets;
using kova::Board;

constexpr std::uint64_t kPerOffset = 239500800;  // 12! / 2
constexpr std::uint8_t kNone = 0xFF;
constexpr std::array<std::string_view, 4> kMoves = {kova::kMoveLeft, kova::kMoveRight, kova::kMoveUp, kova::kMoveDown};

using Labels = std::array<std::uint8_t, 12>;

struct Cell {
    int row, col;
};

std::array<std::array<Cell, 12>, 9> cells;
std::array<std::array<int, 4>, 9> targetOf;                   // offset pair after a move, -1 if refused
std::array<std::array<std::array<int, 12>, 4>, 9> slotAfter;  // where each slot's piece goes
std::array<int, 9> parityAt;                                  // parity of the arrangements at each pair

BarOffsets offsetsOf(int o) { return {static_cast<std::int16_t>(o / 3), static_cast<std::int16_t>(o % 3)}; }

bool covered(int row, int col, BarOffsets at) {
    return ((row == 3 || row == 4) && col > at.xOffset && col <= at.xOffset + 4) ||
           ((col == 3 || col == 4) && row > at.yOffset && row <= at.yOffset + 4);
}

int parityOf(const Labels& labels) {
    int inversions = 0;
    for (int i = 0; i < 12; ++i)
        for (int j = i + 1; j < 12; ++j) inversions += labels[i] > labels[j];
    return inversions & 1;
}

void buildMoves() {
    for (int o = 0; o < 9; ++o) {
        int slot = 0;
        for (int row = 1; row <= 6; ++row)
            for (int col = 1; col <= 6; ++col)
                if (covered(row, col, offsetsOf(o))) cells[o][slot++] = {row, col};
    }
    for (int o = 0; o < 9; ++o)
        for (int m = 0; m < 4; ++m) {
            BarOffsets at = offsetsOf(o);
            targetOf[o][m] = -1;
            if (!kova::isMoveAllowed(kMoves[m], at)) continue;
            Board board{};
            for (int s = 0; s < 12; ++s) board[cells[o][s].row][cells[o][s].col] = static_cast<std::int16_t>(s + 1);
            kova::applyMove(board, at, kMoves[m]);
            const int to = at.xOffset * 3 + at.yOffset;
            targetOf[o][m] = to;
            for (int s = 0; s < 12; ++s) slotAfter[o][m][board[cells[to][s].row][cells[to][s].col] - 1] = s;
        }
}

Labels moved(const Labels& labels, int o, int m) {
    Labels next{};
    for (int s = 0; s < 12; ++s) next[slotAfter[o][m][s]] = labels[s];
    return next;
}

std::uint64_t rankOf(int o, const Labels& labels) {
    std::uint64_t rank = 0;
    unsigned unused = 0xFFF;
    for (int i = 0; i < 10; ++i) {
        rank = rank * (12 - i) + static_cast<unsigned>(__builtin_popcount(unused & ((1u << labels[i]) - 1)));
        unused &= ~(1u << labels[i]);
    }
    return static_cast<std::uint64_t>(o) * kPerOffset + rank;
}

Labels labelsOf(std::uint64_t index, int& o) {
    o = static_cast<int>(index / kPerOffset);
    std::uint64_t rank = index % kPerOffset;
    std::array<int, 10> digit{};
    for (int i = 9; i >= 0; --i) {
        digit[i] = static_cast<int>(rank % (12 - i));
        rank /= 12 - i;
    }
    std::array<std::uint8_t, 12> left{};
    for (int i = 0; i < 12; ++i) left[i] = static_cast<std::uint8_t>(i);
    int count = 12, inversions = 0;
    Labels labels{};
    for (int i = 0; i < 10; ++i) {
        labels[i] = left[digit[i]];
        std::copy(left.begin() + digit[i] + 1, left.begin() + count, left.begin() + digit[i]);
        --count;
        inversions += digit[i];
    }
    const bool swapLast = ((inversions & 1) != parityAt[o]);
    labels[10] = swapLast ? left[1] : left[0];
    labels[11] = swapLast ? left[0] : left[1];
    return labels;
}

// The parity at each offset pair, from one path to it (every move is an even permutation
// of the cells, so the parity at a pair is that of any path to it).
void findParities(const Labels& start) {
    std::array<bool, 9> seen{};
    std::array<Labels, 9> sample{};
    seen[4] = true;
    sample[4] = start;
    for (bool grew = true; grew;) {
        grew = false;
        for (int o = 0; o < 9; ++o)
            for (int m = 0; m < 4; ++m)
                if (seen[o] && targetOf[o][m] >= 0 && !seen[targetOf[o][m]]) {
                    sample[targetOf[o][m]] = moved(sample[o], o, m);
                    seen[targetOf[o][m]] = grew = true;
                }
    }
    for (int o = 0; o < 9; ++o) parityAt[o] = parityOf(sample[o]);
}

}  // namespace

int main(int argc, char** argv) {
    const int listFrom = argc > 1 ? std::atoi(argv[1]) : 0;
    const auto began = std::chrono::steady_clock::now();
    buildMoves();
    const Board goal = kova::boardFromGrid(kova::layoutsOf(kova::Puzzle::Numbers).goal);
    Labels start{};
    for (int s = 0; s < 12; ++s) start[s] = static_cast<std::uint8_t>(goal[cells[4][s].row][cells[4][s].col] - 1);
    findParities(start);

    const std::uint64_t size = 9 * kPerOffset;  // a multiple of 8
    // The table in huge pages, as the census gets them: otherwise nearly every look-up
    // would also miss the page tables.
    auto* depth = static_cast<std::uint8_t*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (depth == MAP_FAILED) return 1;
    madvise(depth, size, MADV_HUGEPAGE);
    std::memset(depth, kNone, size);
    depth[rankOf(4, start)] = 0;
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::uint64_t total = 0;
    for (std::uint8_t d = 0;; ++d) {
        std::atomic<std::uint64_t> next{0}, found{0};
        auto work = [&] {
            std::uint64_t local = 0;
            for (std::uint64_t begin; (begin = next.fetch_add(1 << 16)) < size;) {
                const std::uint64_t end = std::min(size, begin + (1 << 16));
                for (std::uint64_t i = begin; i < end; ++i) {
                    if (i % 8 == 0) {
                        // Eight entries at a time: skip them unless one of them is d.
                        std::uint64_t eight;
                        std::memcpy(&eight, depth + i, 8);
                        const std::uint64_t x = eight ^ (0x0101010101010101ull * d);
                        if (!((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull)) {
                            i += 7;
                            continue;
                        }
                    }
                    if (std::atomic_ref<std::uint8_t>(depth[i]).load(std::memory_order_relaxed) != d) continue;
                    ++local;
                    int o = 0;
                    const Labels labels = labelsOf(i, o);
                    for (int m = 0; m < 4; ++m) {
                        if (targetOf[o][m] < 0) continue;
                        std::atomic_ref<std::uint8_t> entry(depth[rankOf(targetOf[o][m], moved(labels, o, m))]);
                        if (entry.load(std::memory_order_relaxed) == kNone) entry.store(d + 1, std::memory_order_relaxed);
                    }
                }
            }
            found.fetch_add(local);
        };
        std::vector<std::thread> pool;
        for (int t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        for (auto& t : pool) t.join();
        if (found == 0) break;
        total += found;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("%2d %12llu (%.1f s)\n", d, static_cast<unsigned long long>(found.load()), seconds);
        std::fflush(stdout);
    }
    std::printf("total %llu\n", static_cast<unsigned long long>(total));
    if (listFrom > 0)
        for (std::uint64_t i = 0; i < size; ++i)
            if (depth[i] != kNone && depth[i] >= listFrom)
                std::printf("far %d %llu\n", depth[i], static_cast<unsigned long long>(i));
    return 0;
}
