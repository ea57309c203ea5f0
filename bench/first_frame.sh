#!/usr/bin/env bash
# The terminal's start, build against build: `kova-termbench --starts` starts each kova in
# turn under a pseudo-terminal (80 x 25, xterm-256color then tmux-256color), ends it in the
# title, and gives the medians of the first byte and of the first frame sent. With
# --write FILE, the table goes into FILE (docs/performance.md) between its first_frame.sh
# markers, with the load average at the start and end of the run.
#
#   bench/first_frame.sh [--rounds N] [--termbench PATH] [--write FILE] NAME=KOVA...
set -euo pipefail
rounds=41 termbench=build/kova-termbench write=""
while [ $# -gt 0 ]; do
    case "$1" in
        --rounds) rounds=$2; shift 2 ;;
        --termbench) termbench=$2; shift 2 ;;
        --write) write=$2; shift 2 ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: bench/first_frame.sh [--rounds N] [--termbench PATH] [--write FILE] NAME=KOVA..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
started=$(cut -d' ' -f1 /proc/loadavg)
"$termbench" --starts "$rounds" "$@" >"$work/rows"
{
    echo "Measured $(date +%F) by \`bench/first_frame.sh\`, each build started $rounds times under each TERM, in turn; load average $started at the start and $(cut -d' ' -f1 /proc/loadavg) at the end, on $(nproc) processors."
    echo
    cat "$work/rows"
} >"$work/table"
if [ -z "$write" ]; then
    cat "$work/table"
    exit 0
fi
grep -q '<!-- first_frame.sh: begin -->' "$write" || { echo "first_frame.sh: no markers in $write" >&2; exit 2; }
awk -v table="$work/table" '
    /<!-- first_frame.sh: begin -->/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
    /<!-- first_frame.sh: end -->/ { skip = 0 }
    !skip' "$write" >"$work/written"
cat "$work/written" >"$write"
echo "first_frame.sh: wrote $write" >&2
