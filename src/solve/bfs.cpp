#include "solve/bfs.h"

#include "platform/processors.h"

namespace kova::solve {

int workerCount() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;  // a browser build without threads: the work runs where it is asked for
#else
    // The processors this program may use, not all the machine's: under taskset or in a
    // container's cpuset, more threads than those would only take turns.
    return std::clamp(platform::usableProcessorCount(), 1, 64);
#endif
}

}  // namespace kova::solve
