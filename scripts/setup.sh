#!/usr/bin/env bash
# Installs whatever is missing to build and test Kova on Debian: a C++ compiler, CMake,
# pkg-config, ncursesw, GoogleTest, Google Benchmark and tmux.
set -euo pipefail

packages=(g++ make cmake pkg-config libncurses-dev libgtest-dev libbenchmark-dev tmux)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "kova: installing ${missing[*]}" >&2
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
