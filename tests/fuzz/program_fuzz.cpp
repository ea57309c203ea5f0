// libFuzzer target: the whole program on the test device under the key stream that the
// input's bytes make (configure with -DKOVA_FUZZ=ON, clang++). The first byte chooses how
// to leave the menu at the end (bit 0: FIN) and whether the first game is dealt solved
// (bit 1); the rest are keys and pointer events (fuzzing::inputFromBytes). Runs in a scratch directory.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/program_fuzzing.h"

using namespace kova;

namespace {

std::filesystem::path gScratch;

void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(gScratch, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kova-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
        std::perror("kova-fuzz: scratch directory");
        std::abort();
    }
    gScratch = pattern;
    std::atexit(removeScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::ProgramRun run;
    if (size > 0) {
        run.leaveByFin = (data[0] & 1) != 0;
        if ((data[0] & 2) != 0) run.randoms = fuzzing::easyDeal();
        ++data;
        --size;
    }
    run.input = fuzzing::inputFromBytes(data, size);
    const std::string broken = fuzzing::runProgram(run);
    if (!broken.empty()) {
        std::fprintf(stderr, "program: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
