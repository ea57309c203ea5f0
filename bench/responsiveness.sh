#!/usr/bin/env bash
# How soon the terminal game answers under pressure, the times that the end-to-end tests
# (tests/e2e/input_e2e.sh, flood_e2e.sh) leave out: each case ROUNDS times in tmux, with the
# median and the worst in milliseconds.
#
#   bench/responsiveness.sh [--rounds N] [PATH-TO-KOVA]   (default 5 rounds, build/kova)
#
# - Ctrl+C among bells, SIGTERM and SIGHUP in the title's pause and among bells: from the
#   key or signal sent to the program's end.
# - Esc Esc after a refused key held for 2 s (some 30 repeats a second): from Esc to the end.
# - Enter after 4 MB pasted into the comment prompt: from the paste to the prompt closed.
# - The menu after the start, and after the start with 1.4 MB typed during the title.
# - A paste without its end mark, then Esc and a key every 150 ms: until the prompt closes.
set -u
rounds=5
if [ "${1:-}" = --rounds ]; then
    rounds=$2
    shift 2
fi
KOVA=$(realpath "${1:-build/kova}")
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_setup responsiveness
work="$E2E_DIR/work"
mkdir "$work" && cd "$work" || e2e_fail "no working directory"

# Each start with a state folder of its own, so that no game kept by a run's end is taken
# up by the next.
start() { e2e_start_program 80 25 "$KOVA" XDG_STATE_HOME="$E2E_DIR/state-$BASHPID-$EPOCHREALTIME"; }

# The median and the worst of the numbers on standard input.
summary() { sort -n | awk '{ v[NR] = $1 } END { printf "%d | %d", v[int((NR + 1) / 2)], v[NR] }'; }

menu_shown() { e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'; }
title_drawn() { [ -n "$(e2e_capture | tr -d ' \n')" ]; }
flood() {
    head -c "$1" /dev/zero | tr '\0' x >"$E2E_DIR/flood"
    e2e_tmux load-buffer -b flood "$E2E_DIR/flood"
    e2e_tmux paste-buffer ${2:+-p} -d -b flood -t main
}

ctrl_c_among_bells() {
    start
    menu_shown
    e2e_literal xxxxxxxx
    local sent=$EPOCHREALTIME
    e2e_keys C-c
    e2e_wait_exit
    e2e_ms_between "$sent" "$(e2e_ended_at)"
}

# signal_in SIGNAL title|bells
signal_in() {
    start
    if [ "$2" = title ]; then
        e2e_wait_match 'K ?O ?V ?A'
    else
        menu_shown
        e2e_literal xxxxxxxx
    fi
    local pid sent
    pid=$(e2e_program_pid)
    sent=$EPOCHREALTIME
    kill -"$1" "$pid"
    e2e_wait_exit
    e2e_ms_between "$sent" "$(e2e_ended_at)"
}

esc_esc_after_held_key() {
    start
    e2e_open_study
    e2e_keys Left
    e2e_wait_for ' 1    x-'
    for _ in $(seq 60); do
        e2e_keys Left
        sleep 0.03
    done
    local sent=$EPOCHREALTIME
    e2e_keys Escape Escape
    e2e_wait_exit
    e2e_ms_between "$sent" "$(e2e_ended_at)"
}

enter_after_paste() {
    start
    e2e_open_study
    e2e_keys g
    e2e_wait_for 'Operador: _'
    local pasted=$EPOCHREALTIME
    flood 4000000 bracketed
    prompt_took_enter() { e2e_screen_lacks 'Operador:' || { e2e_keys Enter; false; }; }
    e2e_until "the prompt to take Enter" prompt_took_enter
    e2e_ms_between "$pasted" "$EPOCHREALTIME"
    e2e_tmux kill-session -t main
}

# menu_after_start BYTES: the menu's time from the start, with BYTES of keys typed once the
# title shows.
menu_after_start() {
    start
    local started=$EPOCHREALTIME
    e2e_until "the title" title_drawn
    [ "$1" -gt 0 ] && flood "$1"
    menu_shown
    e2e_ms_between "$started" "$EPOCHREALTIME"
    e2e_tmux kill-session -t main
}

paste_without_end_mark() {
    start
    e2e_open_study
    e2e_keys g
    e2e_wait_for 'Operador: _'
    e2e_keys_hex 1b 5b 32 30 30 7e
    e2e_keys Escape
    local pasted=$EPOCHREALTIME
    for _ in $(seq 60); do
        sleep 0.15  # a y straight after the Esc would be Alt+y
        e2e_screen_has 'Operador:' || break
        e2e_literal y
    done
    e2e_ms_between "$pasted" "$EPOCHREALTIME"
    e2e_tmux kill-session -t main
}

# measure DESCRIPTION COMMAND...: a row of the table.
measure() {
    local what=$1 i
    shift
    for ((i = 0; i < rounds; i++)); do
        "$@" | tail -n 1
        echo
    done | grep . >"$E2E_DIR/times"
    echo "| $what | $(summary <"$E2E_DIR/times") |"
}

echo "Measured $(date +%F) by \`bench/responsiveness.sh\`, $rounds rounds each; load average $(cut -d' ' -f1 /proc/loadavg), $(nproc) processors."
echo
echo "| case | median ms | worst ms |"
echo "|---|---|---|"
measure "Ctrl+C among bells, to the end" ctrl_c_among_bells
measure "SIGTERM in the title's pause" signal_in TERM title
measure "SIGHUP in the title's pause" signal_in HUP title
measure "SIGTERM among bells" signal_in TERM bells
measure "Esc Esc after a held refused key, to the end" esc_esc_after_held_key
measure "Enter after a 4 MB paste, to the prompt closed" enter_after_paste
measure "the menu after the start" menu_after_start 0
measure "the menu after the start, 1.4 MB typed in the title" menu_after_start 1400000
measure "a paste without its end mark, keys every 150 ms, to the prompt closed" paste_without_end_mark
