#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace kova::platform {

// The first `length` bytes of the open file `file`, mapped read-only; the mapping goes when
// the last copy of the pointer does. Null when the file cannot be mapped. Only the pages
// read are loaded, but a file cut while mapped faults (SIGBUS) on a read past its new end.
std::shared_ptr<const void> mapReadOnly(int file, std::size_t length);

// From now on a fault on a read from a mapping of mapReadOnly (its file was cut while in
// use) writes `message` to standard error and ends the program with status 1, instead of
// the fault's core dump; any other such fault keeps its usual effect.
void exitOnCutMapping(const std::string& message);

// Zeroed memory of `bytes` for a large working set, in huge pages where the system offers
// them; null when it has none to give this way (the caller then allocates as usual).
void* allocateZeroedPages(std::size_t bytes);
void freeZeroedPages(void* pages, std::size_t bytes);

}  // namespace kova::platform
