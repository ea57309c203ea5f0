#!/usr/bin/env bash
# What the score costs a waiting game: kova at a NUMEROS game screen, idle for 10 s, with
# and without --marcador (the tables already in the cache, so that no thread is building).
# Counts the wake-ups of every thread (voluntary context switches, /proc/PID/task/*/status)
# and the processor time (utime + stime, /proc/PID/stat) over the 10 s.
# Usage: bench/score_idle.sh [PATH-TO-KOVA] (default build/kova)
set -eu
KOVA=$(realpath "${1:-build/kova}")
work=$(mktemp -d)
# A tmux server of its own for each run: one started on the socket of a server still
# shutting down dies with it ("server exited unexpectedly").
runs=0
socket="kova-score-idle-$$-$runs"
# The last game keeps itself as its server ends: the folder goes once it has.
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; sleep 0.5; rm -rf "$work"' EXIT
export XDG_CACHE_HOME="${XDG_CACHE_HOME:-$HOME/.cache}" LANG=C.UTF-8

switches() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }

measure() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    runs=$((runs + 1))
    socket="kova-score-idle-$$-$runs"
    # A state folder of its own too: the game ended with the last server was kept there,
    # and would be taken up at this start.
    export XDG_STATE_HOME="$work/state-$runs"
    tmux -L "$socket" new-session -d -s main -x 80 -y 25 "$KOVA --no-title $*"
    sleep 1
    tmux -L "$socket" send-keys -t main Enter  # NUMEROS
    sleep 5                                    # the tables loaded from the cache
    local pid
    pid=$(pgrep -n -f "^$KOVA --no-title" -P "$(tmux -L "$socket" display-message -p -t main '#{pane_pid}')" ||
          tmux -L "$socket" display-message -p -t main '#{pane_pid}')
    local s0 t0 s1 t1
    s0=$(switches "$pid") t0=$(ticks "$pid")
    sleep 10
    s1=$(switches "$pid") t1=$(ticks "$pid")
    local hz
    hz=$(getconf CLK_TCK)
    printf '%-22s %4d wake-ups in 10 s, %s s of processor time (threads: %s)\n' "${*:-(no option)}" \
        $((s1 - s0)) "$(awk -v t=$((t1 - t0)) -v hz="$hz" 'BEGIN { printf "%.2f", t / hz }')" \
        "$(ls /proc/"$pid"/task | wc -l)"
}

measure
measure --marcador
measure --marcador --pistas
