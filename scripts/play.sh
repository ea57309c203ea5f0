#!/usr/bin/env bash
# Sets up what playing needs, builds the game and its solver (not the benchmarks and probes;
# the full build is the test command's) in build/ and starts the game; arguments go to it
# (scripts/play.sh --no-title).
set -euo pipefail
cd "$(dirname "$0")/.."
# The window (--ventana) needs SDL2 and the PC font besides.
purpose=play
for arg in "$@"; do
    case $arg in --ventana | --window) purpose=window ;; esac
done
bash scripts/setup.sh "$purpose"
echo "kova: building the game and kova-solve in build/ (Release), then starting it"
log=build/play-build.log
mkdir -p build
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release &&
       cmake --build build -j "$(nproc)" --target kova kova-solve; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "kova: the build failed (log in $log)" >&2
    exit 1
fi
exec build/kova "$@"
