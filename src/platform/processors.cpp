#include "platform/processors.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>

#include <cerrno>
#endif

#include <thread>

namespace kova::platform {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The processors in the calling thread's affinity mask; 0 when the system does not say.
int processorsInAffinityMask() {
    // The mask must be as wide as the kernel's: a machine with more than 1024 processors
    // takes a larger one, found by growing it until the call accepts it.
    for (int width = 1024; width <= (1 << 20); width *= 2) {
        cpu_set_t* mask = CPU_ALLOC(width);
        if (!mask) return 0;
        const std::size_t size = CPU_ALLOC_SIZE(width);
        CPU_ZERO_S(size, mask);
        const bool got = ::sched_getaffinity(0, size, mask) == 0;
        const int count = got ? CPU_COUNT_S(size, mask) : 0;
        const bool tooNarrow = !got && errno == EINVAL;
        CPU_FREE(mask);
        if (!tooNarrow) return count;
    }
    return 0;
}
#endif

}  // namespace

int usableProcessorCount() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (const int count = processorsInAffinityMask(); count > 0) return count;
#endif
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? static_cast<int>(count) : 1;
}

}  // namespace kova::platform
