# Shared helpers for the end-to-end tests: run a program in a private, detached tmux
# server, read its screen cell by cell and colour by colour, type keys, count bells, read
# the exit status.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_setup myname                     # private socket and work directory, cleaned up at exit
#   e2e_start_program 80 25 "$KOVA"      # a program in window "main", wrapped to report its exit
#   e2e_wait_for "NUMEROS"               # bounded polling for a text on the screen
#   e2e_wait_match 'N ?U ?M'             # ... for an extended regular expression
#   e2e_wait_gone "Pulsa RETURN"         # ... until a text has left the screen
#   e2e_wait_settled                     # ... until the program has done all it had to
#   e2e_keys Down; e2e_keys_hex 1b 5b 41 # named keys / raw bytes
#   e2e_wait_exit; [ "$E2E_STATUS" = 0 ] || e2e_fail "..."
#
# Every wait is bounded (E2E_TIMEOUT seconds, default 40: generous, for loaded machines) and fails the test with a message
# and a dump of the screen when its condition does not come.

set -u

E2E_TIMEOUT=${E2E_TIMEOUT:-40}
E2E_POLL=0.05
# How long the screen and the bells must stay as they are to count as settled when the
# program gives no sign of waiting for input (e2e_wait_settled): beyond the 250 ms
# between two bells, the longest gap in the output of a program still at work.
E2E_QUIET=${E2E_QUIET:-0.5}

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "${E2E_SOCKET:-}" ] && e2e_tmux has-session -t main 2>/dev/null; then
        echo "--- screen ---" >&2
        e2e_tmux capture-pane -p -t main >&2 || true
        echo "--------------" >&2
    fi
    exit 1
}

e2e_pass() { echo "ok: $*"; }

e2e_cleanup() {
    if [ -n "${E2E_SOCKET:-}" ]; then e2e_tmux kill-server 2>/dev/null || true; fi
    if [ -n "${E2E_DIR:-}" ]; then rm -rf "$E2E_DIR"; fi
}

# e2e_setup NAME: a private tmux server (socket kova-NAME-PID) and a work directory.
e2e_setup() {
    command -v tmux >/dev/null || e2e_fail "tmux is needed"
    E2E_SOCKET="kova-$1-$$"
    E2E_DIR=$(mktemp -d)
    # A state folder of its own, which the tmux server and its programs inherit: a game
    # kept when a test ends the program by a signal never reaches another test or the user.
    export XDG_STATE_HOME="$E2E_DIR/state"
    E2E_BELLS="$E2E_DIR/bells"
    : >"$E2E_BELLS"
    # 256 colours inside; keep a pane whose program has ended, so that its last screen and
    # exit line can still be read. Each bell that tmux lets through runs the hook: the
    # bell-action "any" counts bells in the current window too.
    cat >"$E2E_DIR/tmux.conf" <<EOF
set -g default-terminal tmux-256color
set -g remain-on-exit on
set -g monitor-bell on
set -g bell-action any
set -g escape-time 0
set-hook -g alert-bell 'run-shell "echo bell >> $E2E_BELLS"'
EOF
    trap e2e_cleanup EXIT
}

e2e_tmux() { tmux -u -L "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" "$@"; }

# e2e_start COLUMNS ROWS COMMAND: runs COMMAND (a shell command line) in window "main".
e2e_start() {
    e2e_tmux kill-session -t main 2>/dev/null || true
    : >"$E2E_BELLS"
    # Killing the last session ends the server; a new session started while it is still
    # going away fails ("server exited unexpectedly"), so that one is tried again.
    e2e_until "tmux to start" e2e_tmux new-session -d -s main -x "$1" -y "$2" "$3"
}

# e2e_start_program COLUMNS ROWS PROGRAM [ENV=VALUE...]: runs PROGRAM under LANG=C.UTF-8
# (and the given variables) from a shell with job control, as from an interactive shell.
# When the program stops (Ctrl+Z) the pane shows "e2e-stopped" and Enter resumes it
# (e2e_resume). When it ends, the pane shows the terminal settings it left ("e2e-tty=ixon
# icanon echo" when restored) and "e2e-status=N", and stays open.
e2e_start_program() {
    local columns=$1 rows=$2 program=$3
    shift 3
    local wrapper="$E2E_DIR/run.sh"
    {
        echo '#!/bin/bash'
        echo 'set -m'
        printf 'env LANG=C.UTF-8'
        for assignment in "$@"; do printf ' %q' "$assignment"; done
        printf ' %q\n' "$program"
        echo 'status=$?'
        echo 'while [ "$status" = 148 ]; do echo e2e-stopped; read -r _; fg >/dev/null; status=$?; done'
        echo 'echo "e2e-ended=$EPOCHREALTIME"'
        echo 'printf "e2e-tty=%s\n" "$(stty -a | tr " ;" "\n\n" | grep -E "^-?(ixon|icanon|echo)$" | tr "\n" " ")"'
        echo 'echo "e2e-status=$status"'
        echo 'exec sleep 600'  # a live pane, whose cursor state tmux still reports
    } >"$wrapper"
    chmod +x "$wrapper"
    e2e_start "$columns" "$rows" "$wrapper"
}

# e2e_kova_launcher ARG...: writes $E2E_DIR/kova-launcher, a script that runs $KOVA with these
# arguments (e2e_start_program runs one program), and prints its path.
e2e_kova_launcher() {
    local launcher="$E2E_DIR/kova-launcher"
    printf '#!/bin/bash\nexec %q' "$KOVA" >"$launcher"
    [ $# -eq 0 ] || printf ' %q' "$@" >>"$launcher"
    echo >>"$launcher"
    chmod +x "$launcher"
    echo "$launcher"
}

# e2e_start_job COLUMNS ROWS [ENV=VALUE...] PROGRAM [ARG...]: runs PROGRAM under LANG=C.UTF-8
# in a process group of its own in the foreground, under a parent that never takes the
# terminal back, so that each stop (Ctrl+Z, SIGTSTP, SIGSTOP) is a real one that only a
# continue ends, as for a job that another program stops and continues. When it ends, the
# pane shows "e2e-tty=..." and "e2e-status=N" as for e2e_start_program.
e2e_start_job() {
    local columns=$1 rows=$2
    shift 2
    local assignments=()
    while [ $# -gt 0 ] && [[ $1 =~ ^[A-Z_]+= ]]; do
        assignments+=("$1")
        shift
    done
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
        printf 'env LANG=C.UTF-8'
        for assignment in "${assignments[@]}"; do printf ' %q' "$assignment"; done
        printf ' perl %q' "$E2E_DIR/job.pl"
        for word in "$@"; do printf ' %q' "$word"; done
        echo
        echo 'status=$?'
        echo 'printf "e2e-tty=%s\n" "$(stty -a | tr " ;" "\n\n" | grep -E "^-?(ixon|icanon|echo)$" | tr "\n" " ")"'
        echo 'echo "e2e-status=$status"'
        echo 'exec sleep 600'
    } >"$E2E_DIR/job.sh"
    chmod +x "$E2E_DIR/job.sh"
    e2e_start "$columns" "$rows" "$E2E_DIR/job.sh"
}

# e2e_job_pid: the pid of the program that e2e_start_job started (the child of the parent
# that the pane's shell runs), or nothing.
e2e_job_pid() {
    local parent
    parent=$(pgrep -P "$(e2e_format pane_pid)" | head -n 1)
    [ -z "$parent" ] || pgrep -P "$parent" | head -n 1
}

e2e_is_stopped() { e2e_capture_history | grep -q "^e2e-stopped"; }
e2e_wait_stopped() { e2e_until "the program to stop" e2e_is_stopped; }
# e2e_resume: brings the stopped program back to the foreground.
e2e_resume() { e2e_keys Enter; }

e2e_capture() { e2e_tmux capture-pane -p -t main; }
e2e_capture_history() { e2e_tmux capture-pane -p -S - -t main; }  # with the lines scrolled off
e2e_capture_colour() { e2e_tmux capture-pane -e -p -t main; }

# e2e_row N: line N (1-based) of the screen; e2e_row_colour N: the same with its SGR codes.
e2e_row() { e2e_capture | sed -n "${1}p"; }
e2e_row_colour() { e2e_capture_colour | sed -n "${1}p"; }

# e2e_format FORMAT: a tmux format of the pane (alternate_on, cursor_flag, pane_pid, ...).
e2e_format() { e2e_tmux display-message -p -t main "#{$1}"; }

# e2e_until DESCRIPTION COMMAND...: polls until COMMAND succeeds, failing after the timeout.
e2e_until() {
    local what=$1
    shift
    local deadline=$(($(date +%s%N) + E2E_TIMEOUT * 1000000000))
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || e2e_fail "timed out waiting for $what"
        sleep "$E2E_POLL"
    done
}

e2e_screen_has() { e2e_capture | grep -qF -- "$1"; }
e2e_row_is() { [ "$(e2e_row "$1")" = "$2" ]; }
e2e_row_has() { e2e_row "$1" | grep -qF -- "$2"; }
e2e_row_colour_has() { e2e_row_colour "$1" | grep -qF -- "$2"; }

e2e_screen_matches() { e2e_capture | grep -qE -- "$1"; }
e2e_screen_lacks() {
    local screen
    screen=$(e2e_capture) || return 1  # a screen that cannot be read lacks nothing
    ! grep -qF -- "$1" <<<"$screen"
}

e2e_wait_for() { e2e_until "\"$1\" on the screen" e2e_screen_has "$1"; }
e2e_wait_match() { e2e_until "a match for \"$1\" on the screen" e2e_screen_matches "$1"; }
e2e_wait_gone() { e2e_until "\"$1\" to leave the screen" e2e_screen_lacks "$1"; }
e2e_wait_row() { e2e_until "row $1 to read \"$2\"" e2e_row_is "$1" "$2"; }
e2e_wait_row_has() { e2e_until "row $1 to contain \"$2\"" e2e_row_has "$1" "$2"; }
e2e_wait_row_colour() { e2e_until "row $1 to contain the codes \"$2\"" e2e_row_colour_has "$1" "$2"; }

# e2e_cells: every cell of the screen, trailing blanks included, one a line:
# "ROW<tab>COLUMN<tab>FOREGROUND<tab>BACKGROUND<tab>ATTRIBUTES<tab>CHARACTER", with the colours
# as the SGR codes give them (256-colour index, "-" for the default) and the attribute
# digits (1 bold, 5 blink, 7 reverse, ...), read from capture-pane -e.
e2e_cells() {
    e2e_tmux capture-pane -e -N -p -t main | perl -CSD -e '
        my ($fg, $bg, $at, $row) = ("-", "-", "", 0);
        while (my $line = <STDIN>) {
            chomp $line;
            $row++;
            my $col = 0;
            while (length $line) {
                if ($line =~ s/^\e\[([0-9;]*)m//) {
                    my @p = split /;/, ($1 eq "" ? "0" : $1);
                    while (@p) {
                        my $n = shift @p;
                        if ($n == 0) { ($fg, $bg, $at) = ("-", "-", ""); }
                        elsif ($n == 38 || $n == 48) {
                            my $v = shift(@p) == 5 ? shift @p : join(",", splice(@p, 0, 3));
                            if ($n == 38) { $fg = $v } else { $bg = $v }
                        }
                        elsif ($n == 39) { $fg = "-"; }
                        elsif ($n == 49) { $bg = "-"; }
                        elsif ($n >= 30 && $n <= 37) { $fg = $n - 30; }
                        elsif ($n >= 90 && $n <= 97) { $fg = $n - 82; }
                        elsif ($n >= 40 && $n <= 47) { $bg = $n - 40; }
                        elsif ($n >= 100 && $n <= 107) { $bg = $n - 92; }
                        elsif ($n >= 1 && $n <= 9) { $at = join("", sort(split(//, $at . $n))) if index($at, $n) < 0; }
                        elsif ($n >= 21 && $n <= 29) { my $off = $n == 22 ? "12" : $n - 20; $at =~ s/[$off]//g; }
                    }
                } else {
                    $line =~ s/^(.)//s;
                    $col++;
                    print "$row\t$col\t$fg\t$bg\t$at\t$1\n";
                }
            }
        }'
}

# e2e_leaf_pid: the last process of the pane's chain: the program (under the wrappers of
# e2e_start_program and e2e_start_job), or once it has ended the pane's own sleep.
e2e_leaf_pid() {
    local pid child
    pid=$(e2e_format pane_pid) || return 1
    while child=$(pgrep -P "$pid" | head -n 1) && [ -n "$child" ]; do pid=$child; done
    echo "$pid"
}

# e2e_idle_sign PID: prints what shows that the process waits for input with nothing else
# to do (its switches from running to waiting, while it sleeps in the terminal device's
# ppoll on its two descriptors, the timer left out: no pause, bell or clock pending), or
# fails where the process does not, or its system call cannot be read.
e2e_idle_sign() {
    local call state ppoll
    case $(uname -m) in
        x86_64) ppoll=271 ;;
        aarch64) ppoll=73 ;;
        *) return 1 ;;
    esac
    read -r -a call <"/proc/$1/syscall" 2>/dev/null || return 1
    [ "${call[0]:-}" = "$ppoll" ] && [ "${call[2]:-}" = 0x2 ] || return 1
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
    [ "$state" = S ] || return 1
    grep '^voluntary_ctxt_switches' "/proc/$1/status" 2>/dev/null
}

# e2e_signals_taken PID: whether the process has taken every signal sent to it: none
# pending, and either stopped or asleep with its main thread back in its wait (the
# terminal device's ppoll, where the system call can be read), having acted on them.
e2e_signals_taken() {
    local state pending call ppoll
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
    [ -n "$state" ] || return 0  # ended: nothing left to take
    pending=$(awk '/^(SigPnd|ShdPnd):/ { print $2 }' "/proc/$1/status" 2>/dev/null | tr -d '0\n')
    [ -z "$pending" ] || return 1
    [ "$state" = T ] && return 0
    [ "$state" = S ] || return 1
    case $(uname -m) in x86_64) ppoll=271 ;; aarch64) ppoll=73 ;; *) return 0 ;; esac
    read -r -a call <"/proc/$1/syscall" 2>/dev/null || return 0
    [ "${call[0]:-}" = "$ppoll" ]
}

# e2e_wait_settled: waits until the program has done all that its input asked and tmux
# shows it all: the screen (colours included) and the bells unchanged between two polls
# while the program gives its sign of waiting for input, without having run in between
# (e2e_idle_sign); where it gives none (it waits with a deadline: a pause, a bell to come,
# the score's clock; or its system call cannot be read), unchanged for E2E_QUIET seconds.
e2e_wait_settled() {
    local deadline=$(($(date +%s%N) + E2E_TIMEOUT * 1000000000))
    local quiet_ns previous="" current sign previous_sign="" since pid
    quiet_ns=$(awk -v s="$E2E_QUIET" 'BEGIN { printf "%d", s * 1000000000 }')
    since=$(date +%s%N)
    while :; do
        current="$(e2e_capture_colour)"$'\n'"bells $(e2e_bells)"
        pid=$(e2e_leaf_pid)
        sign=$(e2e_idle_sign "$pid") || sign=""
        if [ "$current" != "$previous" ]; then
            previous=$current
            since=$(date +%s%N)
        elif [ -n "$sign" ] && [ "$sign" = "$previous_sign" ]; then
            return 0
        elif [ $(($(date +%s%N) - since)) -ge "$quiet_ns" ]; then
            return 0
        fi
        previous_sign=$sign
        [ "$(date +%s%N)" -lt "$deadline" ] || e2e_fail "timed out waiting for the screen to settle"
        sleep "$E2E_POLL"
    done
}

# e2e_settled: the screen with its colours, once it has settled (e2e_wait_settled).
e2e_settled() {
    e2e_wait_settled
    e2e_capture_colour
}

# e2e_wait_screen SCREEN WHAT: waits until the screen, colours included, is exactly SCREEN
# (as e2e_settled printed it); on a timeout shows the cells that differ.
e2e_screen_is() { [ "$(e2e_capture_colour)" = "$1" ]; }
e2e_wait_screen() {
    local deadline=$(($(date +%s%N) + E2E_TIMEOUT * 1000000000))
    until e2e_screen_is "$1"; do
        if [ "$(date +%s%N)" -ge "$deadline" ]; then
            diff <(printf '%s\n' "$1" | cat -v) <(e2e_capture_colour | cat -v) >&2
            e2e_fail "timed out waiting for $2"
        fi
        sleep "$E2E_POLL"
    done
}

e2e_keys() { e2e_tmux send-keys -t main "$@"; }
# e2e_board_picture: the picture of the NUMEROS position on the screen, as kova-solve --grid reads it: each cell's label
# ("01".."12", blanks for an empty cell) from the middle row of its box.
e2e_board_picture() {
    local -a lines
    mapfile -t lines < <(e2e_capture)
    echo "#####################"
    local r c line label row
    for r in 1 2 3 4 5 6; do
        line=${lines[$((3 * r + 1))]}
        row=""
        local first=3 last=4
        if [ "$r" = 3 ] || [ "$r" = 4 ]; then first=1 last=6; fi
        for c in $(seq "$first" "$last"); do
            label=${line:$((6 * c + 3)):2}
            case "$label" in
                "  ") ;;
                " "?) label="0${label:1}" ;;
            esac
            row="$row $label"
        done
        if [ "$first" = 3 ]; then echo "#######$row #######"; else echo "#$row #"; fi
    done
    echo "#####################"
}

# e2e_play_moves MOVES...: the arrow keys of kova-solve's moves (x- x+ y+ y-).
e2e_play_moves() {
    local move
    for move in "$@"; do
        case "$move" in
            x-) e2e_keys Left ;;
            x+) e2e_keys Right ;;
            y+) e2e_keys Up ;;
            y-) e2e_keys Down ;;
            *) e2e_fail "kova-solve gave \"$move\"" ;;
        esac
    done
}
# e2e_open_study: from the main menu once it shows, into ESTUDIO, until its panel shows.
e2e_open_study() {
    e2e_wait_match 'E ?S ?T ?U ?D ?I ?O'
    e2e_keys Down Down Enter
    e2e_wait_for 'MOV EJE'
}
# e2e_type_comment TEXT: types TEXT into ESTUDIO's open comment prompt one character at a
# time, each once the one before is shown.
e2e_type_comment() {
    local text=$1 i
    for ((i = 0; i < ${#text}; i++)); do
        e2e_literal "${text:i:1}"
        e2e_wait_for "Operador: ${text:0:i+1}_"
    done
}
e2e_keys_hex() { e2e_tmux send-keys -t main -H "$@"; }
e2e_literal() { e2e_tmux send-keys -t main -l -- "$1"; }

e2e_bells() { wc -l <"$E2E_BELLS" | tr -d ' '; }
e2e_reset_bells() { : >"$E2E_BELLS"; }
e2e_bells_are() { [ "$(e2e_bells)" = "$1" ]; }
# e2e_expect_bells N: waits for N bells, then checks that no more come once the program
# has settled.
e2e_expect_bells() {
    e2e_until "$1 bell(s) (heard $(e2e_bells))" e2e_bells_are "$1"
    e2e_wait_settled
    e2e_bells_are "$1" || e2e_fail "expected $1 bell(s), heard $(e2e_bells)"
}

# e2e_program_pid: the pid of the program that e2e_start_program started.
e2e_program_pid() {
    local shell_pid
    shell_pid=$(e2e_format pane_pid)
    pgrep -P "$shell_pid" | head -n 1
}

e2e_has_exited() { e2e_capture_history | grep -q "^e2e-status="; }

# e2e_wait_exit: waits until the program has ended; sets E2E_STATUS and E2E_TTY (the
# terminal settings it left).
e2e_wait_exit() {
    e2e_until "the program to end" e2e_has_exited
    E2E_STATUS=$(e2e_capture_history | sed -n 's/^e2e-status=//p' | tail -n 1)
    E2E_TTY=$(e2e_capture_history | sed -n 's/^e2e-tty=//p' | tail -n 1)
}

# e2e_expect_exit STATUS WHAT: the program ended with STATUS and the terminal restored.
# e2e_ended_at: when the program ended (seconds, as bash's EPOCHREALTIME gives them).
e2e_ended_at() { e2e_capture_history | sed -n 's/^e2e-ended=//p' | tail -n 1; }
# e2e_ms_between FROM TO: milliseconds between two EPOCHREALTIME readings.
e2e_ms_between() { awk -v from="$1" -v to="$2" 'BEGIN { printf "%d", (to - from) * 1000 }'; }

e2e_expect_exit() {
    e2e_wait_exit
    [ "$E2E_STATUS" = "$1" ] || e2e_fail "$2: exit status $E2E_STATUS, expected $1"
    [ "$E2E_TTY" = "ixon icanon echo" ] || e2e_fail "$2: terminal left as \"$E2E_TTY\""
    [ "$(e2e_format alternate_on)" = 0 ] || e2e_fail "$2: alternate screen still on"
    [ "$(e2e_format cursor_flag)" = 1 ] || e2e_fail "$2: cursor still hidden"
}
