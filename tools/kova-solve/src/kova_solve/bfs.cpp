/*
 * Turns the reported hardware threads, 0 when unknown, into 1 to 64 workers.
 */
#include "kova_solve/bfs.h"

namespace kova::solve {

int workerCount() {
    const unsigned count = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(count, 1u, 64u));
}

}  // namespace kova::solve
