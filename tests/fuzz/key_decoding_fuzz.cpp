// libFuzzer target: arbitrary bytes through the key-name mapping, the character mapping
// and the escape-sequence decoding (configure with -DKOVA_FUZZ=ON, clang++).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/key_decoding_fuzzing.h"

using namespace kova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = fuzzing::checkKeyDecoding({reinterpret_cast<const char*>(data), size});
    if (!broken.empty()) {
        std::fprintf(stderr, "key decoding: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
