#!/usr/bin/env bash
# Checks what Kova installs and packages: a Release build in build-package, `cmake --install`
# into a scratch DESTDIR (the file list, both manual pages through man and a linter, the
# command line), then `cpack -G DEB` and the .deb's control fields and contents.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-package
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
checks=0

pass() { checks=$((checks + 1)); }
fail() {
    checks=$((checks + 1))
    failures=$((failures + 1))
    echo "check-package: FAILED: $*" >&2
}
# Runs a check given as a command; its own output goes to the log, shown on failure.
check() {
    local what=$1
    shift
    if "$@" >"$scratch/log" 2>&1; then pass; else fail "$what"; sed 's/^/    /' "$scratch/log" >&2; fi
}

version=$(sed -n 's/^project(kova VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "check-package: no version in CMakeLists.txt" >&2; exit 1; }

echo "check-package: building $build (Release)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

# --- cmake --install into a DESTDIR ---------------------------------------------------
destdir=$scratch/destdir
DESTDIR=$destdir cmake --install "$build" --prefix /usr >/dev/null
expected="usr/bin/kova
usr/bin/kova-solve
usr/share/doc/kova/CHANGELOG.md
usr/share/doc/kova/LICENSE
usr/share/doc/kova/README.md
$(cd docs && for doc in *.md; do echo "usr/share/doc/kova/$doc"; done)
usr/share/man/man6/kova-solve.6
usr/share/man/man6/kova.6"
installed=$(cd "$destdir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
expected=$(echo "$expected" | LC_ALL=C sort)
check "installed files" diff <(echo "$expected") <(echo "$installed")

# A manual page renders without a word from man or groff, and the linter finds nothing.
page_is_clean() {
    local page=$1 rendered
    rendered=$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null) || return 1
    [ -z "$rendered" ] || { echo "$rendered"; return 1; }
    local findings
    if command -v mandoc >/dev/null; then
        findings=$(mandoc -T lint "$page" 2>&1) || true
    else
        findings=$(groff -ww -man -z "$page" 2>&1) || true
    fi
    [ -z "$findings" ] || { echo "$findings"; return 1; }
}
for page in kova kova-solve; do
    check "manual page $page.6" page_is_clean "$destdir/usr/share/man/man6/$page.6"
done

# The installed game answers its command line without a terminal.
kova=$destdir/usr/bin/kova
# Runs a command and checks its status, its whole standard output ("*" for any) and its
# standard error (empty, or matching a pattern).
expect_output() {  # status stdout-text stderr-pattern command...
    local status=$1 out=$2 err=$3
    shift 3
    local got=0
    "$@" </dev/null >"$scratch/out" 2>"$scratch/err" || got=$?
    [ "$got" -eq "$status" ] || { echo "status $got, expected $status"; cat "$scratch/err"; return 1; }
    [ "$out" = "*" ] || [ "$(cat "$scratch/out")" = "$out" ] || { echo "stdout:"; cat "$scratch/out"; return 1; }
    if [ -z "$err" ]; then
        [ ! -s "$scratch/err" ] || { echo "stderr:"; cat "$scratch/err"; return 1; }
    else
        grep -q -- "$err" "$scratch/err" || { echo "stderr:"; cat "$scratch/err"; return 1; }
    fi
}
check "kova --version" expect_output 0 "kova $version" "" "$kova" --version
check "kova --help" expect_output 0 "*" "" "$kova" --help
check "kova --help mentions kova.txt" grep -q "kova.txt" "$scratch/out"
check "kova with a bad option" expect_output 2 "" "«--bogus».*" "$kova" --bogus
check "kova without a terminal" expect_output 1 "" "se necesita un terminal" "$kova"

# --- cpack -G DEB -----------------------------------------------------------------------
rm -f "$build"/kova_*.deb
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(ls "$build"/kova_"$version"_*.deb 2>/dev/null | head -n 1 || true)
if [ -z "$deb" ]; then
    fail "no kova_${version}_*.deb in $build"
else
    field() { dpkg-deb --field "$deb" "$1"; }
    check "package name" test "$(field Package)" = kova
    check "package version" test "$(field Version)" = "$version"
    check "package section" test "$(field Section)" = games
    check "package maintainer" test "$(field Maintainer)" = "el equipo de Kova <kova@example.org>"
    check "package depends on ncursesw ($(field Depends))" grep -q "libncursesw6" <(field Depends)
    dpkg-deb --contents "$deb" | awk '{ print $NF }' | sed 's|^\./||' >"$scratch/contents"
    for path in usr/bin/kova usr/bin/kova-solve 'usr/share/man/man6/kova\.6.*' 'usr/share/man/man6/kova-solve\.6.*' \
        usr/share/doc/kova/README.md usr/share/doc/kova/LICENSE usr/share/doc/kova/CHANGELOG.md; do
        check "package holds $path" grep -qx "$path" "$scratch/contents"
    done
    check "package holds only /usr" test -z "$(grep -v '^usr/' "$scratch/contents" | grep -v '^$' || true)"
fi

if [ "$failures" -gt 0 ]; then
    echo "check-package: $failures of $checks checks failed" >&2
    exit 1
fi
echo "check-package: all $checks checks passed ($deb)"
