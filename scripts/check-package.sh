#!/usr/bin/env bash
# Checks what Kova installs and packages: a Release build in build-package (its hardening),
# `cmake --install` into a scratch DESTDIR (the file list; the manual pages, compressed,
# through man and a linter; the copyright file and the changelog; the desktop entry and the
# AppStream metainfo through their validators; the command line), the same under another
# prefix, then `cpack -G DEB`: the .deb's control fields and contents, and lintian --pedantic
# (when it is installed) with no error and no warning.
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
# Warnings are errors here too: the optimiser of a Release build warns where a debug build is silent.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKOVA_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

# --- the hardening of the Release build ------------------------------------------------
# Position-independent, read-only relocations bound at start-up, a stack protector, and the
# fortified C library calls (kova makes some the compiler cannot prove safe).
hardened() {
    local program=$1 header segments dynamic symbols
    # Read whole, not piped into grep -q, whose early exit would fail the pipeline.
    header=$(readelf -h "$program") segments=$(readelf -lW "$program") dynamic=$(readelf -dW "$program")
    symbols=$(nm -D "$program")
    grep -q 'Type:.*DYN' <<<"$header" || { echo "$program: not position-independent"; return 1; }
    grep -q GNU_RELRO <<<"$segments" || { echo "$program: no RELRO"; return 1; }
    grep -qE 'BIND_NOW|FLAGS.*NOW' <<<"$dynamic" || { echo "$program: not bound now"; return 1; }
    grep -q __stack_chk_fail <<<"$symbols" || { echo "$program: no stack protector"; return 1; }
}
for program in kova kova-solve; do
    check "$program hardened" hardened "$build/$program"
done
check "kova calls fortified functions" grep -q '_chk@' <<<"$(nm -D "$build/kova")"

# --- cmake --install into a DESTDIR ---------------------------------------------------
destdir=$scratch/destdir
DESTDIR=$destdir cmake --install "$build" --prefix /usr >/dev/null
expected="usr/games/kova
usr/games/kova-solve
usr/share/applications/org.example.kova.desktop
usr/share/doc/kova/CHANGELOG.md
usr/share/doc/kova/README.md
usr/share/doc/kova/changelog.gz
usr/share/doc/kova/copyright
$(cd docs && for doc in *.md; do echo "usr/share/doc/kova/$doc"; done)
usr/share/icons/hicolor/64x64/apps/kova.png
usr/share/icons/hicolor/scalable/apps/kova.svg
usr/share/man/es/man6/kova-solve.6.gz
usr/share/man/es/man6/kova.6.gz
usr/share/man/man6/kova-solve.6.gz
usr/share/man/man6/kova.6.gz
usr/share/metainfo/org.example.kova.metainfo.xml"
installed=$(cd "$destdir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
expected=$(echo "$expected" | LC_ALL=C sort)
check "installed files" diff <(echo "$expected") <(echo "$installed")

# gzip -9n: no file name or time in the header, and the flag of the best compression.
gzip_9n() {
    local header
    header=$(od -An -tx1 -N9 "$1" | tr -d ' \n')
    [ "${header:0:6}" = 1f8b08 ] || { echo "$1: not gzip"; return 1; }
    [ "${header:6:2}" = 00 ] || { echo "$1: header flags ${header:6:2} (a file name?)"; return 1; }
    [ "${header:8:8}" = 00000000 ] || { echo "$1: a time stamp in the header"; return 1; }
    [ "${header:16:2}" = 02 ] || { echo "$1: not compressed with -9"; return 1; }
}
for file in usr/share/man/man6/kova.6.gz usr/share/man/es/man6/kova.6.gz usr/share/man/man6/kova-solve.6.gz \
    usr/share/man/es/man6/kova-solve.6.gz usr/share/doc/kova/changelog.gz; do
    check "$file compressed with gzip -9n" gzip_9n "$destdir/$file"
done

# The copyright file in the machine-readable format, with the game's licence.
copyright=$destdir/usr/share/doc/kova/copyright
check "copyright: machine-readable" grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright"
check "copyright: the MIT (Expat) licence of every file" \
    eval "grep -qx 'Files: \*' '$copyright' && grep -qx 'License: Expat' '$copyright' && grep -q '^ Permission is hereby granted' '$copyright'"
# The changelog, in Debian's format, from CHANGELOG.md: its newest entry is this version.
check "changelog.gz: Debian's format, version $version" \
    eval "[ \"\$(zcat '$destdir/usr/share/doc/kova/changelog.gz' | dpkg-parsechangelog -l - -S Version)\" = '$version' ]"

# The desktop entry and the metainfo pass their validators, warnings included.
validated() {
    local out
    out=$("$@" 2>&1) || { echo "$out"; return 1; }
    ! grep -qiE 'warning|error' <<<"$out" || { echo "$out"; return 1; }
}
check "desktop entry valid" validated desktop-file-validate "$destdir/usr/share/applications/org.example.kova.desktop"
check "metainfo valid" validated appstreamcli validate --no-net --pedantic "$destdir/usr/share/metainfo/org.example.kova.metainfo.xml"
check "desktop entry: a game in a terminal" \
    eval "grep -qx 'Terminal=true' '$destdir/usr/share/applications/org.example.kova.desktop' && grep -qx 'Categories=Game;LogicGame;' '$destdir/usr/share/applications/org.example.kova.desktop'"

# Under another prefix the programs go to its games directory and kova(6) names its
# documentation directory (roff writes - as \-).
otherdir=$scratch/other
DESTDIR=$otherdir cmake --install "$build" --prefix /opt/kova-test >/dev/null
check "another prefix: the games directory" test -x "$otherdir/opt/kova-test/games/kova"
check "another prefix: kova(6) names its documentation directory" \
    eval "zcat '$otherdir/opt/kova-test/share/man/man6/kova.6.gz' | grep -qF '/opt/kova\\-test/share/doc/kova/'"
check "/usr: kova(6) names /usr/share/doc/kova" \
    eval "zcat '$destdir/usr/share/man/man6/kova.6.gz' | grep -qF '.I /usr/share/doc/kova/'"

# A manual page renders without a word from man or groff, and the linter finds nothing.
page_is_clean() {
    local page=$1 rendered
    rendered=$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null) || return 1
    [ -z "$rendered" ] || { echo "$rendered"; return 1; }
    local findings
    if command -v mandoc >/dev/null; then
        findings=$(mandoc -T lint "$page" 2>&1) || true
    else
        findings=$(zcat "$page" | groff -ww -man -z 2>&1) || true
    fi
    [ -z "$findings" ] || { echo "$findings"; return 1; }
}
for page in man6/kova man6/kova-solve es/man6/kova es/man6/kova-solve; do
    check "manual page $page.6" page_is_clean "$destdir/usr/share/man/$page.6.gz"
done

# The installed game answers its command line without a terminal.
kova=$destdir/usr/games/kova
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
check "kova with a bad option after --version" expect_output 2 "" "«--bogus».*" "$kova" --version --bogus
check "kova with a bad option in English" expect_output 2 "" 'unknown option "--bogus"' "$kova" --language en --bogus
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
    echo "check-package: the files of $(basename "$deb"):"
    grep -v '/$' "$scratch/contents" | sed 's|^|    /|'
    check "package holds what cmake --install does" diff <(echo "$expected") <(grep -v '/$' "$scratch/contents" | grep -v '^$')
    check "package holds only /usr" test -z "$(grep -v '^usr/' "$scratch/contents" | grep -v '^$' || true)"

    # lintian --pedantic: no error and no warning. The informational tags that stay are
    # listed in docs/packaging.md.
    if command -v lintian >/dev/null; then
        lintian --pedantic -I -E "$deb" 2>&1 | grep -v 'running with root privileges' >"$scratch/lintian" || true
        echo "check-package: lintian --pedantic:"
        sed 's/^/    /' "$scratch/lintian"
        check "lintian: no error or warning" test -z "$(grep -E '^[EW]:' "$scratch/lintian" || true)"
    else
        echo "check-package: lintian is not installed; the package was not linted" >&2
    fi
fi

if [ "$failures" -gt 0 ]; then
    echo "check-package: $failures of $checks checks failed" >&2
    exit 1
fi
echo "check-package: all $checks checks passed ($deb)"
