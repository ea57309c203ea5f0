// How fast this machine passes over a table the size of the NUMEROS census's (2 155 507 200
// positions at two bits, 514 MiB, in huge pages): the floor under any census that reads
// the whole table at every level. `kova-memory-pass [THREADS]` (every processor of the
// affinity mask unless given) times, best of five, one pass that reads every word and
// one that reads and writes every word, each thread over its own stretch, and prints
// them as milliseconds and GB/s. Built with -DKOVA_PLAIN_BFS=ON, beside kova-plain-bfs.
#include <sched.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t kWords = 2155507200ull / 32;

// Runs pass(begin, end) over the words on `threads` threads; the seconds it took.
template <class Pass>
double timed(int threads, Pass pass) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([=] { pass(kWords * t / threads, kWords * (t + 1) / threads); });
    for (auto& thread : pool) thread.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    cpu_set_t mask;
    int threads = sched_getaffinity(0, sizeof mask, &mask) == 0 ? CPU_COUNT(&mask) : 1;
    if (argc > 1) threads = std::max(1, std::atoi(argv[1]));
    const std::size_t bytes = kWords * sizeof(std::uint64_t);
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return 1;
    madvise(pages, bytes, MADV_HUGEPAGE);
    auto* words = static_cast<std::uint64_t*>(pages);
    timed(threads, [=](std::uint64_t begin, std::uint64_t end) { std::fill(words + begin, words + end, begin); });

    std::atomic<std::uint64_t> sink{0};  // the sums, so that the reads are not left out
    double read = 1e9, write = 1e9;
    for (int round = 0; round < 5; ++round) {
        read = std::min(read, timed(threads, [&](std::uint64_t begin, std::uint64_t end) {
            std::uint64_t sum = 0;
            for (std::uint64_t w = begin; w < end; ++w) sum += words[w];
            sink += sum;
        }));
        write = std::min(write, timed(threads, [=](std::uint64_t begin, std::uint64_t end) {
            for (std::uint64_t w = begin; w < end; ++w) words[w] = words[w] * 3 + 1;
        }));
    }
    const double gigabytes = static_cast<double>(bytes) / 1e9;
    std::printf("threads: %d\n", threads);
    std::printf("read: %.1f ms, %.1f GB/s\n", read * 1e3, gigabytes / read);
    std::printf("read and write: %.1f ms, %.1f GB/s each way\n", write * 1e3, gigabytes / write);
    return 0;
}
