#!/usr/bin/env bash
# The NUMEROS census beside its yardstick, in one run: `kova-solve --census` (and, with
# --before, an earlier kova-solve's) taking turns with the plain breadth-first search
# (bench/plain_bfs.cpp), for some rounds on every processor and as many under
# `taskset -c 0,1`; for each run its time, its peak memory and the load average at its
# start, and every census's level counts checked against the plain search's. Then, under
# each mask, where the census's time goes (kova-solve-bench --censo) and the memory floor
# (kova-memory-pass). The ratios are those of each round, whose runs had the same load.
#
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKOVA_PLAIN_BFS=ON && cmake --build build
#   bench/census_bench.sh [--rounds N] [--before KOVA-SOLVE] [--write FILE] [BUILD]
#
# BUILD (default build) holds kova-solve, kova-solve-bench, kova-plain-bfs and
# kova-memory-pass. With --write, the tables go into FILE (docs/performance.md) between
# its census_bench.sh markers; without it, to standard output. A round on two processors
# takes some minutes.
set -euo pipefail
rounds=3 before="" write="" build=build
while [ $# -gt 0 ]; do
    case "$1" in
        --rounds) rounds=$2; shift 2 ;;
        --before) before=$(realpath "$2"); shift 2 ;;
        --write) write=$2; shift 2 ;;
        *) build=$1; shift ;;
    esac
done
for tool in kova-solve kova-solve-bench kova-plain-bfs kova-memory-pass; do
    [ -x "$build/$tool" ] || { echo "census_bench.sh: no $build/$tool (build with -DKOVA_PLAIN_BFS=ON)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LANG=C.UTF-8

load() { cut -d' ' -f1 /proc/loadavg; }

# The level counts in a program's output: the plain search's "D COUNT (T s)" lines, the
# census's table rows.
plain_counts() { awk '$3 ~ /^\(/ { print $2 }' "$1"; }
census_counts() { awk 'NF == 2 && $1 ~ /^[0-9]+$/ && $2 ~ /^[0-9]+$/ { print $2 }' "$1"; }

# run NAME MASK COMMAND...: one timed run; appends "NAME seconds MiB load" to $work/runs.
run() {
    local name=$1 mask=$2
    shift 2
    local started
    started=$(load)
    echo "census_bench.sh: $name ($mask), load average $started" >&2
    # shellcheck disable=SC2086
    /usr/bin/time -f "%e %M" -o "$work/time" $mask "$@" >"$work/out" 2>/dev/null
    if [ "$name" = plain ]; then plain_counts "$work/out" >"$work/counts.plain"; else
        census_counts "$work/out" >"$work/counts"
        cmp -s "$work/counts" "$work/counts.plain" || { echo "census_bench.sh: $name: other level counts" >&2; exit 1; }
    fi
    read -r seconds kib <"$work/time"
    echo "$name $seconds $((kib / 1024)) $started" >>"$work/runs"
}

: >"$work/rows"
: >"$work/memory"
for mask in "" "taskset -c 0,1"; do
    processors=$($mask nproc)
    for round in $(seq "$rounds"); do
        : >"$work/runs"
        run plain "$mask" "$build/kova-plain-bfs"
        [ -z "$before" ] || run before "$mask" "$before" --census
        run after "$mask" "$build/kova-solve" --census
        awk -v processors="$processors" -v round="$round" -v memory="$work/memory" '
            { time[$1] = $2; loads = loads (loads ? ", " : "") $4; print $1, $3 >>memory }
            END {
                before = ("before" in time)
                printf "%s|%s|%.1f s|%s|%.1f s|%.2f|%s|%s\n", processors, round, time["plain"],
                    before ? sprintf("%.1f s", time["before"]) : "", time["after"], time["after"] / time["plain"],
                    before ? sprintf("%.2f", time["before"] / time["plain"]) : "", loads
            }' "$work/runs" >>"$work/rows"
    done
    echo "census_bench.sh: the census's figures ($mask)" >&2
    echo "load: $(load)" >"$work/figures.$processors"
    $mask "$build/kova-solve-bench" --censo >>"$work/figures.$processors"
    $mask "$build/kova-memory-pass" >>"$work/figures.$processors"
done

# figure PROCESSORS NAME: the value of a "NAME: value" line of kova-solve-bench or
# kova-memory-pass.
figure() { awk -v name="$2" 'index($0, name ": ") == 1 { print substr($0, length(name) + 3); exit }' "$work/figures.$1"; }
many=$(nproc)
levels=$(wc -l <"$work/counts.plain")

{
    echo "Measured $(date +%F) by \`bench/census_bench.sh\`, $rounds rounds on each mask, on $many processors ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs))."
    echo
    if [ -n "$before" ]; then
        echo "| processors | round | plain search | census before | census after | after / plain | before / plain | load average at each start |"
        echo "|---|---|---|---|---|---|---|---|"
        awk -F'|' '{ printf "| %s | %s | %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5, $6, $7, $8 }' "$work/rows"
    else
        echo "| processors | round | plain search | census | census / plain | load average at each start |"
        echo "|---|---|---|---|---|---|"
        awk -F'|' '{ printf "| %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $5, $6, $8 }' "$work/rows"
    fi
    echo
    peak() { awk -v name="$1" '$1 == name && $2 > most { most = $2 } END { print most }' "$work/memory"; }
    echo "Peak memory: the plain search $(peak plain) MiB${before:+, the census before $(peak before) MiB}, the census $(peak after) MiB. Every census gave the plain search's counts, $levels levels."
    echo
    echo "Where the census's time goes (\`kova-solve-bench --censo\`, after the rounds), and the memory's floor (\`kova-memory-pass\`):"
    echo
    echo "| figure | $many processors | 2 processors (\`taskset -c 0,1\`) |"
    echo "|---|---|---|"
    row() { echo "| $1 | $(figure "$many" "$2") | $(figure 2 "$2") |"; }
    row "load average at the start" load
    row "the census" total
    row "pages zeroed at the start" pages
    row "forward levels ($(figure "$many" levels | sed 's/.*(forwards \([0-9]*\).*/\1/')): passes over blocks" "forwards, blocks"
    row "forward levels: positions of the level ranked" "forwards, ranked"
    row "backward levels ($(figure "$many" levels | sed 's/.*backwards \([0-9]*\)).*/\1/')): blocks and look-ups in one pass" backwards
    row "processor time" "processor time"
    row "words passed in blocks, as whole tables" "words passed in blocks"
    row "positions unranked" "positions unranked"
    row "neighbours ranked and looked up" "neighbours ranked"
    row "one pass reading the 514 MiB" read
    row "one pass reading and writing them" "read and write"
    for p in "$many" 2; do
        figure "$p" "read and write" | awk -v levels="$((levels - 1))" '{ printf "%.2f s\n", $1 * levels / 1000 }' >"$work/floor.$p"
    done
    echo "| the floor: one read-and-write pass for each of the $((levels - 1)) levels | $(cat "$work/floor.$many") | $(cat "$work/floor.2") |"
} >"$work/table"

if [ -z "$write" ]; then
    cat "$work/table"
    exit 0
fi
grep -q '<!-- census_bench.sh: begin -->' "$write" || { echo "census_bench.sh: no markers in $write" >&2; exit 2; }
awk -v table="$work/table" '
    /<!-- census_bench.sh: begin -->/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
    /<!-- census_bench.sh: end -->/ { skip = 0 }
    !skip' "$write" >"$work/written"
cat "$work/written" >"$write"
echo "census_bench.sh: wrote $write" >&2
