#pragma once

namespace kova::platform {

// How many processors the calling thread may run on: those of its affinity mask (taskset,
// a cgroup's cpuset), else as many as the machine has; at least 1.
int usableProcessorCount();

}  // namespace kova::platform
