#!/usr/bin/env bash
# A storm of stops and continues (kill -TSTP, kill -CONT, 300 times within a second or two)
# while the hint tables are being built on their threads: afterwards the terminal is still
# the game's (raw, no echo, mouse reports on), the game still answers, and when it ends the
# terminal is given back as it was.
# The program runs in a process group of its own in the foreground, under a parent that
# never takes the terminal back, so that each stop is a real one that only the continue ends
# (as for a job that another program stops and continues).
# Usage: signal_storm_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: signal_storm_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup storm
cd "$E2E_DIR" || e2e_fail "no working directory"

cat >"$E2E_DIR/job.pl" <<'PERL'
use strict;
use POSIX qw(setpgid tcsetpgrp getpgrp);
my $pid = fork() // die "fork: $!";
if ($pid == 0) {
    setpgid(0, 0);
    $SIG{TTOU} = 'IGNORE';
    tcsetpgrp(0, getpgrp()) or die "tcsetpgrp: $!";
    $SIG{TTOU} = 'DEFAULT';
    exec @ARGV or die "exec: $!";
}
setpgid($pid, $pid);
waitpid($pid, 0);
my $status = $? & 127 ? 128 + ($? & 127) : $? >> 8;
$SIG{TTOU} = 'IGNORE';
tcsetpgrp(0, getpgrp());
exit $status;
PERL
{
    echo '#!/bin/bash'
    printf 'env LANG=C.UTF-8 XDG_CACHE_HOME=%q perl %q %q --no-title --pistas\n' "$E2E_DIR/cache" "$E2E_DIR/job.pl" "$KOVA"
    echo 'status=$?'
    echo 'printf "e2e-tty=%s\n" "$(stty -a | tr " ;" "\n\n" | grep -E "^-?(ixon|icanon|echo)$" | tr "\n" " ")"'
    echo 'echo "e2e-status=$status"'
    echo 'exec sleep 600'
} >"$E2E_DIR/run.sh"
chmod +x "$E2E_DIR/run.sh"
e2e_start 80 25 "$E2E_DIR/run.sh"

mouse_flags() { echo "$(e2e_format mouse_button_flag)$(e2e_format mouse_sgr_flag)"; }
program_pid() { pgrep -n -f -- "^$KOVA --no-title --pistas" || true; }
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
# One more continue, should the program have acted on a stop after the last one came.
sleep 0.2
kill -CONT "$pid"
sleep 0.3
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
