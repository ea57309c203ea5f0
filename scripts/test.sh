#!/usr/bin/env bash
# Sets up, builds and runs every test: unit and scenario tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the end-to-end tests that play the real binary in tmux.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKOVA_TESTS=ON -DKOVA_SANITIZE=ON >/dev/null
cmake --build build-test -j "$(nproc)"
cd build-test
ctest --output-on-failure -j "$(nproc)"
