#include "platform/mapped_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace kova::platform {

namespace {

// The files mapped now, as address ranges, for the fault handler to tell a cut file from
// any other fault; lock-free, so that the handler may read them.
constexpr int kMappingSlots = 16;
std::atomic<std::uintptr_t> gMappingStart[kMappingSlots];
std::atomic<std::uintptr_t> gMappingEnd[kMappingSlots];

// The slot that now holds the range, or -1 when all are taken (such a mapping then faults
// as any other memory would).
int noteMapping(const void* base, std::size_t length) {
    const auto start = reinterpret_cast<std::uintptr_t>(base);
    for (int slot = 0; slot < kMappingSlots; ++slot) {
        std::uintptr_t empty = 0;
        if (gMappingStart[slot].compare_exchange_strong(empty, start)) {
            gMappingEnd[slot].store(start + length);
            return slot;
        }
    }
    return -1;
}

void forgetMapping(int slot) {
    if (slot < 0) return;
    gMappingEnd[slot].store(0);
    gMappingStart[slot].store(0);
}

bool inMapping(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (int slot = 0; slot < kMappingSlots; ++slot) {
        const std::uintptr_t start = gMappingStart[slot].load();
        if (start != 0 && at >= start && at < gMappingEnd[slot].load()) return true;
    }
    return false;
}

char gCutMessage[256];
std::size_t gCutMessageLength = 0;

extern "C" void onBusError(int, siginfo_t* info, void*) {
    if (inMapping(info->si_addr)) {
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, gCutMessage, gCutMessageLength);
        ::_exit(1);
    }
    // Not a mapped file: the handler is reset, and the fault comes again with its usual effect.
}

}  // namespace

std::shared_ptr<const void> mapReadOnly(int file, std::size_t length) {
    void* base = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file, 0);
    if (base == MAP_FAILED) return nullptr;
    const int slot = noteMapping(base, length);
    return std::shared_ptr<const void>(base, [length, slot](const void* mapping) {
        forgetMapping(slot);
        ::munmap(const_cast<void*>(mapping), length);
    });
}

void exitOnCutMapping(const std::string& message) {
    gCutMessageLength = std::min(message.size(), sizeof gCutMessage);
    std::memcpy(gCutMessage, message.data(), gCutMessageLength);
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
}

void* allocateZeroedPages(std::size_t bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    ::madvise(pages, bytes, MADV_HUGEPAGE);  // a hint: without it the work is only slower
#endif
    return pages;
#else
    (void)bytes;
    return nullptr;
#endif
}

void freeZeroedPages(void* pages, std::size_t bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (pages) ::munmap(pages, bytes);
#else
    (void)pages;
    (void)bytes;
#endif
}

}  // namespace kova::platform
