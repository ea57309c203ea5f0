#!/usr/bin/env bash
# What the window costs, on a virtual display (Xvfb) as a desktop would run it: the time from
# the start to the first frame (the menu shown), from a key to its frame, and the processor
# time and wake-ups of a waiting program over 10 s (every thread, /proc/PID/stat and
# /proc/PID/task/*/status): at the menu, in a NUMEROS game, in one with the score's clock
# (--marcador), and at ESTUDIO's blinking comment prompt.
# Usage: bench/window_bench.sh [BUILD-FOLDER] (default build; it holds kova and, from a build
# with -DKOVA_TESTS=ON, kova-window-probe)
set -eu
build=$(realpath "${1:-build}")
kova=$build/kova
probe=$build/kova-window-probe
[ -x "$probe" ] || { echo "window_bench: no $probe (build with -DKOVA_TESTS=ON)" >&2; exit 1; }
work=$(mktemp -d)
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
program=
trap 'kill $program $server 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
until [ -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")" LANG=C.UTF-8 SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=0:suppressions=$(dirname "$0")/../tests/window/e2e/sdl.supp"
cd "$work"

ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }
switches() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
hz=$(getconf CLK_TCK)

# idle WHAT: the processor time and wake-ups of the program over 10 s from now.
idle() {
    local s0 t0 s1 t1
    s0=$(switches "$program") t0=$(ticks "$program")
    sleep 10
    s1=$(switches "$program") t1=$(ticks "$program")
    printf '%-34s %s %% of a core, %d wake-ups in 10 s\n' "$1" \
        "$(awk -v t=$((t1 - t0)) -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / hz / 10 }')" $((s1 - s0))
}

# start ARGS...: the program started afresh (a state folder of its own), its start to the
# first frame printed; sets program and window.
start() {
    if [ -n "$program" ]; then
        kill "$program"
        while kill -0 "$program" 2>/dev/null; do sleep 0.05; done
    fi
    export XDG_STATE_HOME="$work/state-$RANDOM"
    local result
    # The middle of a window at twice the PC's pixels: blue from the menu's first frame.
    result=$("$probe" first-frame 720 400 "$kova" --ventana "$@")
    program=${result#* }
    window=$("$probe" find Kova)
    printf '%-34s %s ms\n' "start to the first frame" "${result% *}"
}

start --no-title
sleep 1
idle "at the menu"
"$probe" keys "$window" Return
sleep 1
idle "in NUMEROS"
printf '%-34s ' "arrow key to its frame, 20 keys"
"$probe" latency "$window" Right Left 20 | awk '/^mean/ { m = $2 } !/^mean/ { if (!n || $1 > w) w = $1; n++ } END { printf "mean %s ms, worst %.2f ms\n", m, w }'

start --no-title --marcador
"$probe" keys "$window" Return
sleep 2
idle "in NUMEROS with --marcador"

start --no-title
"$probe" keys "$window" Down Down Return Right g
sleep 1
idle "at the blinking comment prompt"
