#!/usr/bin/env bash
# A slow disk never holds the terminal: with each fsync delayed 3 s (strace injects the
# delay; it attaches to the running game, which needs the right to trace it), SIGTERM in a
# game gives the terminal back before the game is kept, and a Ctrl+C meanwhile (the
# terminal's own SIGINT by then) does not cut the keeping short.
# Usage: slow_disk_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: slow_disk_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
command -v strace >/dev/null || e2e_fail "strace is needed"
e2e_setup slow-disk
cd "$E2E_DIR" || e2e_fail "no working directory"
kept="$XDG_STATE_HOME/kova/partida.txt"

e2e_start_program 80 25 "$(e2e_kova_launcher --no-title)"
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Enter
e2e_wait_for "Anterior"
pid=$(e2e_program_pid)
strace -f -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=3000000 -p "$pid" 2>"$E2E_DIR/strace.err" &
tracer=$!
e2e_until "strace to attach" grep -qs attached "$E2E_DIR/strace.err"

kill -TERM "$pid"
terminal_back() { [ "$(e2e_format alternate_on)" = 0 ]; }
e2e_until "the terminal to be given back" terminal_back
[ ! -e "$kept" ] || e2e_fail "the game was kept before the terminal was given back"
kill -INT "$pid"
e2e_wait_exit
wait "$tracer"
[ "$E2E_STATUS" = 143 ] || e2e_fail "exit status $E2E_STATUS, expected 143 (SIGTERM)"
[ "$E2E_TTY" = "ixon icanon echo" ] || e2e_fail "terminal left as \"$E2E_TTY\""
[ -s "$kept" ] || e2e_fail "the game was not kept"
e2e_pass "SIGTERM with fsync delayed 3 s: the terminal given back first, the game kept despite a Ctrl+C meanwhile"
