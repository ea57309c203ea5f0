/*
 * Looks names up with getenv; the returned text belongs to the environment.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace kova::platform {

const char* environmentValue(const char* name) { return std::getenv(name); }

}  // namespace kova::platform
