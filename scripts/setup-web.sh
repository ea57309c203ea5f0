#!/usr/bin/env bash
# Installs whatever is missing to build the browser version and run its tests: Emscripten,
# Chromium, the PC font (console-data) and the pinned node modules of tests/web. Each need
# is checked with the tool or file itself first; apt-get runs only for what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v emcc >/dev/null || missing+=(emscripten)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
command -v python3 >/dev/null || missing+=(python3)
command -v chromium >/dev/null || [ -n "${KOVA_CHROMIUM:-}" ] || missing+=(chromium)
[ -r /usr/share/consolefonts/default8x16.psf.gz ] || missing+=(console-data)

if [ ${#missing[@]} -gt 0 ]; then
    if ! command -v apt-get >/dev/null; then
        echo "kova: please install these packages (Debian names): ${missing[*]}" >&2
        exit 1
    fi
    echo "kova: installing ${missing[*]}" >&2
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# playwright-core, at the version the lock file pins (it downloads no browser).
if [ ! -d tests/web/node_modules/playwright-core ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
