#!/usr/bin/env bash
# Time away is no time played: the score's clock (kova --marcador, NUMEROS) stands still
# while the program is stopped by Ctrl+Z or by SIGSTOP, and while its game is kept between
# two runs. Each time the player is away 4 s, and the clock goes on from where it stood (the
# screen is read within a second or so: a second more is allowed for a slow machine).
# The program runs under a parent that never takes the terminal back, so that only the
# continue (kill -CONT) ends a stop.
# Usage: stopped_clock_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: stopped_clock_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup stopped-clock
cd "$E2E_DIR" || e2e_fail "no working directory"

start_kova() { e2e_start_job 80 25 XDG_CACHE_HOME="$E2E_DIR/cache" "$KOVA" --marcador --no-title; }
is_stopped() { [ "$(ps -o state= -p "$pid" | tr -d ' ')" = T ]; }
# The seconds the panel shows, "tiempo 0:07" read as 7.
shown_seconds() { e2e_capture | sed -n 's/.*tiempo 0:\([0-9][0-9]\).*/\1/p' | sed 's/^0//'; }
# expect_shown WHAT LOW HIGH: the panel shows LOW to HIGH seconds.
expect_shown() {
    local seconds
    seconds=$(shown_seconds)
    [ -n "$seconds" ] && [ "$seconds" -ge "$2" ] && [ "$seconds" -le "$3" ] ||
        e2e_fail "$1: the clock shows \"$seconds\" s, not $2 to $3"
}
away() { sleep 4; }

start_kova
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Enter
pid=$(e2e_job_pid)

# --- Ctrl+Z at 0:02, continued 4 s later: 0:02 (not 0:06) ------------------------------------
e2e_wait_for "tiempo 0:02"
e2e_keys C-z
e2e_until "the program to stop" is_stopped
away
kill -CONT "$pid"
e2e_until "the game's screen again" e2e_screen_has "tiempo"
expect_shown "continued after Ctrl+Z at 0:02" 2 4

# --- SIGSTOP at 0:04, continued 4 s later: it goes on to 0:05 (not 0:08) ----------------------
e2e_wait_for "tiempo 0:04"
kill -STOP "$pid"
e2e_until "the program to stop" is_stopped
away
kill -CONT "$pid"
e2e_wait_gone "tiempo 0:04"
expect_shown "continued after SIGSTOP at 0:04" 5 6

# --- kept at 0:07 by SIGTERM, taken up 4 s later: 0:07 (not 0:11) -----------------------------
e2e_wait_for "tiempo 0:07"
kill -TERM "$pid"
e2e_wait_exit
[ "$E2E_STATUS" = 143 ] || e2e_fail "SIGTERM: exit status $E2E_STATUS"
away
start_kova
e2e_wait_for "tiempo"
expect_shown "the kept game taken up" 7 8
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_wait_exit
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS at the end"
e2e_pass "4 s stopped by Ctrl+Z, by SIGSTOP, and between two runs: none of it on the score's clock"
