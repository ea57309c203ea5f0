#!/usr/bin/env bash
# A storm of stops and continues (kill -TSTP, kill -CONT, 300 times within a second or two)
# while the hint tables are being built on their threads: afterwards the terminal is still
# the game's (raw, no echo, mouse reports on), the game still answers, and when it ends the
# terminal is given back as it was. Then storms that end in a stop (1,000 continues and
# stops, 20 times): each leaves the program stopped with the terminal given back, and the
# continue after it gives the terminal to the game again.
# The program runs in a process group of its own in the foreground, under a parent that
# never takes the terminal back, so that each stop is a real one that only the continue ends
# (as for a job that another program stops and continues).
# Usage: signal_storm_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: signal_storm_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup storm
cd "$E2E_DIR" || e2e_fail "no working directory"

e2e_start_job 80 25 XDG_CACHE_HOME="$E2E_DIR/cache" "$KOVA" --no-title --pistas

mouse_flags() { echo "$(e2e_format mouse_button_flag)$(e2e_format mouse_sgr_flag)"; }
program_pid() { e2e_job_pid; }
program_state() { ps -o state= -p "$1" | tr -d ' '; }
pane_modes() { stty -a -F "$(e2e_format pane_tty)" | tr ' ;' '\n\n' | grep -E '^-?(icanon|echo)$' | tr '\n' ' '; }

e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Enter
e2e_wait_for "Pista"
e2e_keys p
e2e_wait_match 'tabla|cargando|nivel'  # the tables are being made ready
pid=$(program_pid)
[ -n "$pid" ] || e2e_fail "no program to signal"
for _ in $(seq 300); do
    kill -TSTP "$pid"
    kill -CONT "$pid"
    sleep 0.002
done
# One more continue, once the program has taken every signal (should it have acted on a
# stop after the last continue came); then it runs, and stays running once it has settled.
e2e_until "the program to take the storm's signals" e2e_signals_taken "$pid"
kill -CONT "$pid"
e2e_until "the program to run again after the storm" eval '[ "$(program_state "$pid")" != T ]'
e2e_until "the program to settle after the storm" e2e_signals_taken "$pid"
[ "$(program_state "$pid")" != T ] || e2e_fail "still stopped after the storm"
[ "$(pane_modes)" = "-icanon -echo " ] || e2e_fail "the terminal left as \"$(pane_modes)\" after the storm"
[ "$(mouse_flags)" = 11 ] || e2e_fail "mouse reports \"$(mouse_flags)\" after the storm"

# The game answers: the hint comes, Esc leaves the game, Esc at the menu ends the program.
E2E_TIMEOUT=180 e2e_wait_match 'faltan [0-9]+'
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_until "the program to end" e2e_has_exited
status=$(e2e_capture_history | sed -n 's/^e2e-status=//p' | tail -n 1)
tty=$(e2e_capture_history | sed -n 's/^e2e-tty=//p' | tail -n 1)
[ "$status" = 0 ] || e2e_fail "exit status $status after the storm"
[ "$tty" = "ixon icanon echo" ] || e2e_fail "terminal left as \"$tty\""
[ "$(mouse_flags)" = 00 ] || e2e_fail "mouse reports still on after the end"
e2e_pass "300 stops and continues while the tables are made ready: the terminal stays the game's and is given back"

# --- storms that end in a stop ---------------------------------------------------------------
e2e_start_job 80 25 "$KOVA" --no-title
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
pid=$(program_pid)
[ -n "$pid" ] || e2e_fail "no program to signal"
is_stopped() { [ "$(program_state "$pid")" = T ]; }
terminal_given_back() { [ "$(pane_modes)" = "icanon echo " ] && [ "$(mouse_flags)" = 00 ]; }
terminal_the_games() { [ "$(pane_modes)" = "-icanon -echo " ] && [ "$(mouse_flags)" = 11 ]; }
for trial in $(seq 20); do
    for _ in $(seq 1000); do
        kill -CONT "$pid"
        kill -TSTP "$pid"
    done
    E2E_TIMEOUT=5 e2e_until "the program to stop after storm $trial, which ended in a stop" is_stopped
    E2E_TIMEOUT=5 e2e_until "the terminal given back in storm $trial" terminal_given_back
    kill -CONT "$pid"
    E2E_TIMEOUT=5 e2e_until "the terminal taken again after storm $trial" terminal_the_games
done
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_wait_exit
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after the storms"
[ "$E2E_TTY" = "ixon icanon echo" ] || e2e_fail "terminal left as \"$E2E_TTY\" after the storms"
e2e_pass "20 storms of 1,000 continues and stops that end in a stop: stopped each time, the terminal given back and taken again"
