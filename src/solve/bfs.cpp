#include "solve/bfs.h"

namespace kova::solve {

int workerCount() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;  // a browser build without threads: the work runs where it is asked for
#else
    const unsigned count = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(count, 1u, 64u));
#endif
}

}  // namespace kova::solve
