#!/usr/bin/env bash
# Installs what is missing for one purpose, with apt-get (through sudo when not root):
#   scripts/setup.sh play   to build and play: a C++ compiler, make, CMake, pkg-config, ncursesw,
#                           and Python and the gettext tools, with which the build reads the
#                           catalogues of po/
#   scripts/setup.sh window the same, and for the window (kova --ventana) SDL2, the PC font
#                           (console-data) and node, which converts the font at build time
#   scripts/setup.sh test   all of that, and GoogleTest, Google Benchmark, clang-tidy, tmux,
#                           strace, setfacl, man, mandoc, the Debian packaging tools, lintian
#                           and the validators of the desktop entry and the AppStream metainfo,
#                           Xvfb and xterm (a real terminal emulator under a virtual display),
#                           and XTest, with which the tests play the window on Xvfb
# Each need is checked with the tool itself, not the package database, so that something
# installed another way counts and nothing is installed when all is there. Without apt-get
# it names the Debian packages that are missing and fails.
set -euo pipefail

purpose=${1:-play}
case $purpose in
    play | window | test) ;;
    *) echo "usage: scripts/setup.sh [play|window|test]" >&2; exit 2 ;;
esac

# Whether a CMake package config file is installed where find_package looks on Debian.
have_cmake_config() {
    local config
    for config in /usr/lib/*/cmake/"$1" /usr/lib/cmake/"$1" /usr/local/lib/cmake/"$1" /usr/local/lib/*/cmake/"$1"; do
        [ -f "$config" ] && return 0
    done
    return 1
}
have_cmake() {
    command -v cmake >/dev/null || return 1
    # The build needs CMake 3.20 or later.
    local version major minor
    version=$(cmake --version | sed -n 's/^cmake version \([0-9]*\)\.\([0-9]*\).*/\1 \2/p')
    read -r major minor <<<"$version"
    [ "${major:-0}" -gt 3 ] || { [ "${major:-0}" -eq 3 ] && [ "${minor:-0}" -ge 20 ]; }
}
have_compiler() { command -v "${CXX:-c++}" >/dev/null || command -v g++ >/dev/null; }
have_ncursesw() { command -v pkg-config >/dev/null && pkg-config --exists ncursesw; }
have_pkg() { command -v pkg-config >/dev/null && pkg-config --exists "$1"; }

# Each need: the Debian package that brings it, then the test that says it is there.
needs=(
    "g++|have_compiler"
    "make|command -v make"
    "cmake|have_cmake"
    "pkg-config|command -v pkg-config"
    "libncurses-dev|have_ncursesw"
    "gettext|command -v msgattrib"
    "python3|command -v python3"
)
if [ "$purpose" = window ] || [ "$purpose" = test ]; then
    needs+=(
        "libsdl2-dev|have_pkg sdl2"
        "console-data|test -r /usr/share/consolefonts/default8x16.psf.gz"
        "nodejs|command -v node"
    )
fi
if [ "$purpose" = test ]; then
    needs+=(
        "libgtest-dev|have_cmake_config GTest/GTestConfig.cmake"
        "libbenchmark-dev|have_cmake_config benchmark/benchmarkConfig.cmake"
        "clang-tidy|command -v run-clang-tidy"
        "tmux|command -v tmux"
        "strace|command -v strace"
        "acl|command -v setfacl"
        "man-db|command -v man"
        "mandoc|command -v mandoc"
        "dpkg|command -v dpkg-deb"
        "dpkg-dev|command -v dpkg-shlibdeps"
        "file|command -v file"
        "binutils|command -v readelf"
        "lintian|command -v lintian"
        "desktop-file-utils|command -v desktop-file-validate"
        "appstream|command -v appstreamcli"
        "xvfb|command -v Xvfb"
        "xterm|command -v xterm"
        "libxtst-dev|have_pkg xtst"
    )
fi

missing=()
for need in "${needs[@]}"; do
    package=${need%%|*}
    test_command=${need#*|}
    $test_command >/dev/null 2>&1 || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if ! command -v apt-get >/dev/null || { [ ${#as_root[@]} -gt 0 ] && ! command -v sudo >/dev/null; }; then
    echo "kova: missing (as Debian packages): ${missing[*]}" >&2
    echo "kova: install them with this system's package manager, then run this again" >&2
    exit 1
fi

echo "kova: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
