#pragma once

namespace kova::platform {

// The value of the environment variable `name`, or null when it is not set.
const char* environmentValue(const char* name);

}  // namespace kova::platform
