#!/usr/bin/env bash
# Sets up what is missing, builds the browser version in build-web/site and serves it on
# http://127.0.0.1:8000/ (loopback only; Ctrl+C stops it). The site is static: any web
# server can serve build-web/site as it stands.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-web.sh
export NODE_PATH=/usr/share/nodejs  # Debian's emscripten finds its node modules there
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j "$(nproc)"
echo "kova: serving build-web/site on http://127.0.0.1:${KOVA_PORT:-8000}/" >&2
exec python3 -m http.server "${KOVA_PORT:-8000}" --bind 127.0.0.1 --directory build-web/site
