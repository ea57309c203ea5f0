/*
 * Holds the zeroed words behind the census's two-bit entries, taken as system pages or else from
 * the heap, and tells whether a move leaves every slot in place.
 */
#include "solve/census.h"

#include <cstdlib>
#include <new>

#include "platform/mapped_file.h"

namespace kova::solve {

namespace {

// At least one word, so zero positions still ask for 8 bytes.
std::size_t byteCount(std::uint64_t words) { return static_cast<std::size_t>(std::max<std::uint64_t>(1, words) * sizeof(std::uint64_t)); }

}  // namespace

// Rounds up: 33 positions take 2 words.
CensusEntries::CensusEntries(std::uint64_t positions) : wordCount_((positions + kPerWord - 1) / kPerWord) {
    if (void* pages = platform::allocateZeroedPages(byteCount(wordCount_))) {
        words_ = static_cast<std::uint64_t*>(pages);
        mapped_ = true;
    }
    if (!words_) {
        // Zeroed as well, so entries start as not reached; mapped_ stays false, which makes the
        // destructor use free.
        words_ = static_cast<std::uint64_t*>(std::calloc(byteCount(wordCount_), 1));
        if (!words_) throw std::bad_alloc();
    }
    // The fields past the last position read "done", so no pass ever looks at them.
    if (positions % kPerWord) words_[wordCount_ - 1] = ~0ull << shiftOf(positions);
}

CensusEntries::~CensusEntries() {
    if (mapped_) {
        platform::freeZeroedPages(words_, byteCount(wordCount_));
        return;
    }
    std::free(words_);
}

namespace census_detail {

bool keepsEverySlot(int offset, int move) {
    const auto& to = geometry().slotAfter[offset][move];
    for (int s = 0; s < kSlotCount; ++s)
        if (to[s] != s) return false;
    return true;
}

}  // namespace census_detail

}  // namespace kova::solve
