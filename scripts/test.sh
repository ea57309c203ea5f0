#!/usr/bin/env bash
# Sets up, builds and runs every test: unit and scenario tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the end-to-end tests that play the real binary in tmux and
# its window on Xvfb; a build without SDL2, which has no window;
# the threaded solver tests also under ThreadSanitizer.
# Then it installs and packages a Release build and checks the result (check-package.sh),
# and builds the browser version and plays it in headless Chromium.
# Where clang++ with libFuzzer is at hand, the fuzz targets also run for a few seconds each.
# clang-tidy's bugprone and performance checks (.clang-tidy) run over the sources.
#
#   scripts/test.sh           all of that
#   scripts/test.sh --quick   the unit, scenario and end-to-end tests of build-test only
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
case ${1:-} in
    --quick) quick=true ;;
    "") ;;
    *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
bash scripts/setup.sh test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKOVA_TESTS=ON -DKOVA_WERROR=ON -DKOVA_SANITIZE=ON >/dev/null
cmake --build build-test -j "$(nproc)"
(cd build-test && ctest --output-on-failure -j "$(nproc)")
if $quick; then
    exit 0
fi

# clang-tidy over the project's own sources, with the test build's compile commands.
run-clang-tidy -p build-test -j "$(nproc)" -quiet "$PWD/(src|tools|tests)/" >build-test/clang-tidy.txt 2>&1 ||
    { grep -E "(warning|error):" build-test/clang-tidy.txt | sort -u >&2; echo "clang-tidy found faults (build-test/clang-tidy.txt)" >&2; exit 1; }

bash scripts/check-package.sh

# The window is an optional part of the build: without SDL2 the game builds as ever, and
# --ventana says it was built without it.
cmake -S . -B build-nowindow -DCMAKE_BUILD_TYPE=Debug -DKOVA_WERROR=ON -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON >/dev/null
cmake --build build-nowindow -j "$(nproc)" --target kova
status=0
LANG=C.UTF-8 build-nowindow/kova --ventana 2>build-nowindow/ventana.txt || status=$?
[ "$status" -eq 1 ] && grep -q "sin SDL2" build-nowindow/ventana.txt ||
    { echo "kova built without SDL2: --ventana gave status $status: $(cat build-nowindow/ventana.txt)" >&2; exit 1; }

# The threaded code under ThreadSanitizer: the solver tests that build distance tables and
# take a census on several threads (on small spaces, so that this stays quick), and the
# hints, whose tables are got ready on threads of their own while the game goes on.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVA_TSAN=ON -DKOVA_TESTS=ON -DKOVA_WERROR=ON >/dev/null
cmake --build build-tsan -j "$(nproc)" --target kova_solve_tests kova_hints_tests
build-tsan/tests/kova_solve_tests --gtest_brief=1 \
    --gtest_filter='KovaSolveSolver.NumberedAnswersHaveTheBreadthFirstDistance:KovaSolveCensus.AgreesWithTheDistanceTable'
build-tsan/tests/kova_hints_tests --gtest_brief=1

# The browser version: built with Emscripten, then played in headless Chromium, its kova.txt
# compared with the one the terminal build just built writes for the same keys, and its
# canvas with the window's pixels for the same keys (tests/window/canvas.test.mjs).
bash scripts/setup-web.sh
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DKOVA_WERROR=ON >/dev/null
cmake --build build-web -j "$(nproc)"
KOVA_SITE="$PWD/build-web/site" KOVA_TERMINAL="$PWD/build-test/kova" KOVA_SOLVE="$PWD/build-test/kova-solve" \
    node --test tests/window/canvas.test.mjs tests/web/font.test.mjs tests/web/page.test.mjs tests/web/hints.test.mjs tests/web/site.test.mjs tests/web/storage.test.mjs tests/web/deals.test.mjs tests/web/access.test.mjs tests/web/language.test.mjs tests/web/resume.test.mjs tests/web/score.test.mjs tests/web/twin.test.mjs tests/web/controls.test.mjs tests/web/history.test.mjs tests/web/review.test.mjs

# Whether clang++ can build a libFuzzer program.
have_libfuzzer() {
    command -v clang++ >/dev/null || return 1
    local probe
    probe=$(mktemp -d)
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
    clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null
    local built=$?
    rm -rf "$probe"
    return $built
}

if have_libfuzzer; then
    cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVA_FUZZ=ON >/dev/null
    cmake --build build-fuzz -j "$(nproc)" --target fuzzers
    (cd build-fuzz && ctest --output-on-failure -j "$(nproc)")
else
    echo "kova: clang++ with libFuzzer not found; the fuzz targets were not run (the seeded fuzz tests were)" >&2
fi
