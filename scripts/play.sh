#!/usr/bin/env bash
# Sets up what playing needs, builds Kova in build/ and starts it; arguments go to the game
# (scripts/play.sh --no-title).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
echo "kova: compilando..."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)"
exec build/kova "$@"
