#include "solve/bfs.h"

#include <cstdlib>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace kova::solve {

int workerCount() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;  // a browser build without threads: the work runs where it is asked for
#else
    const unsigned count = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(count, 1u, 64u));
#endif
}

namespace {

std::size_t byteCount(std::uint64_t words) { return static_cast<std::size_t>(std::max<std::uint64_t>(1, words) * sizeof(std::uint64_t)); }

}  // namespace

CensusEntries::CensusEntries(std::uint64_t positions) : wordCount_((positions + kPerWord - 1) / kPerWord) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    void* memory = mmap(nullptr, byteCount(wordCount_), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory != MAP_FAILED) {
#ifdef MADV_HUGEPAGE
        madvise(memory, byteCount(wordCount_), MADV_HUGEPAGE);  // a hint: without it the census is only slower
#endif
        words_ = static_cast<std::uint64_t*>(memory);
        mapped_ = true;
    }
#endif
    if (!words_) {
        words_ = static_cast<std::uint64_t*>(std::calloc(byteCount(wordCount_), 1));
        if (!words_) throw std::bad_alloc();
    }
    // The fields past the last position read "done", so no pass ever looks at them.
    if (positions % kPerWord) words_[wordCount_ - 1] = ~0ull << shiftOf(positions);
}

CensusEntries::~CensusEntries() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (mapped_) {
        munmap(words_, byteCount(wordCount_));
        return;
    }
#endif
    std::free(words_);
}

}  // namespace kova::solve
