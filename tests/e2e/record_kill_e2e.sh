#!/usr/bin/env bash
# ESTUDIO's G killed (SIGKILL) at each system call that a save makes, as strace injects it
# (strace attaches to the running game, which needs the right to trace it):
# kova.txt is the old file or the old one with the new record, whole (kova-solve --file
# takes every record), and the next save leaves nothing beside it and keeps every record.
# Usage: record_kill_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: record_kill_e2e.sh PATH-TO-KOVA}")
SOLVE="$(dirname "$KOVA")/kova-solve"
source "$(dirname "$0")/lib.sh"
command -v strace >/dev/null || e2e_fail "strace is needed"
[ -x "$SOLVE" ] || e2e_fail "kova-solve is needed beside kova"
e2e_setup record-kill
work="$E2E_DIR/work"
mkdir "$work" && cd "$work" || e2e_fail "no working directory"

# One save of the comment TEXT after a move, with kova run as COMMAND.
save() {
    local command=$1 text=$2
    e2e_start_program 80 25 "$command" ASAN_OPTIONS=detect_leaks=0
    e2e_open_study
    e2e_keys Right
    e2e_wait_for ' 1    x+'
    e2e_keys g
    e2e_wait_for 'Operador: _'
    e2e_type_comment "$text"
    e2e_keys Enter
}

# A killed program leaves the terminal raw, so its exit lines need not start a line.
killed_or_ended() { e2e_capture_history | grep -q 'e2e-status='; }
prompt_gone_or_end() { killed_or_ended || e2e_screen_lacks 'Operador:'; }
# NAME RECORDS: a save after NAME, with kova.txt holding RECORDS records before it.
next_save() {
    save "$KOVA" n
    e2e_wait_gone 'Operador:'
    e2e_screen_lacks 'No se pudo guardar' || e2e_fail "$1: the next save failed"
    e2e_keys Escape
    e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
    e2e_keys Escape
    e2e_expect_exit 0 "the save after $1"
    [ "$(records "after $1")" = $(($2 + 1)) ] || e2e_fail "$1: the next save did not add its record"
    [ "$(ls -A | tr '\n' ' ')" = "kova.txt " ] || e2e_fail "$1: left beside kova.txt: $(ls -A)"
}
menu_or_end() { killed_or_ended || e2e_screen_matches 'N ?U ?M ?E ?R ?O ?S'; }

# How many records kova-solve --file reads in kova.txt; fails the test when it refuses one.
records() {
    "$SOLVE" --file kova.txt >"$E2E_DIR/solve.out" 2>&1 || e2e_fail "$1: kova-solve refuses kova.txt: $(tail -n 3 "$E2E_DIR/solve.out")"
    grep -c '^Registro' "$E2E_DIR/solve.out"
}

save "$KOVA" a
e2e_wait_gone 'Operador:'
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "the first save"
[ "$(records first)" = 1 ] || e2e_fail "the first save did not store one record"
# An end-of-file mark, which the next record overwrites.
printf '\x1a' >>kova.txt

# CALL@limit: the save also runs into the file size limit (ulimit -f) part way through its
# record, so that a save that writes in place has a part record to take back.
for entry in ${E2E_CALLS:-flock pread64 copy_file_range pwrite64 flistxattr fsync linkat rename ftruncate ftruncate@limit}; do
    call=${entry%@limit}
    program=$KOVA
    if [ "$call" != "$entry" ]; then
        # No end-of-file mark, and blank lines (which the reader skips) up to some 100 bytes
        # below a whole KiB.
        truncate -s -1 kova.txt
        while [ $(( ($(stat -c %s kova.txt) + 101) % 1024 )) -ge 2 ]; do printf '\r\n' >>kova.txt; done
        program="$E2E_DIR/limited.sh"
        printf '#!/bin/bash\nulimit -f %d\nexec %q\n' $(( ($(stat -c %s kova.txt) + 101) / 1024 )) "$KOVA" >"$program"
        chmod +x "$program"
    fi
    cp kova.txt "$E2E_DIR/before.txt"
    before=$(records "before $entry")
    # strace joins the game at its comment prompt, so that only the save's calls count.
    e2e_start_program 80 25 "$program" ASAN_OPTIONS=detect_leaks=0
    e2e_open_study
    e2e_keys Right
    e2e_wait_for ' 1    x+'
    e2e_keys g
    e2e_wait_for 'Operador: _'
    e2e_type_comment k
    rm -f "$E2E_DIR/strace.err"
    strace -f -o /dev/null -e inject="$call":signal=KILL -p "$(e2e_program_pid)" 2>"$E2E_DIR/strace.err" &
    tracer=$!
    e2e_until "strace to attach" grep -qs attached "$E2E_DIR/strace.err"
    e2e_keys Enter
    e2e_until "the save to end" prompt_gone_or_end
    if ! killed_or_ended; then
        e2e_keys Escape
        e2e_until "the menu" menu_or_end
    fi
    if killed_or_ended; then
        status=$(e2e_capture_history | sed -n 's/.*e2e-status=//p' | tail -n 1)
        [ "$status" = 137 ] || e2e_fail "$call: exit status $status, expected 137 (killed)"
    else
        e2e_keys Escape
        e2e_expect_exit 0 "the save with $call not killed"
    fi
    wait "$tracer"
    after=$(records "killed at $entry")
    if cmp -s "$E2E_DIR/before.txt" kova.txt; then
        outcome="the old file"
    elif [ "$after" = $((before + 1)) ]; then
        outcome="the new file"
    else
        e2e_fail "$entry: kova.txt holds $after records, was $before"
    fi
    e2e_tmux kill-session -t main 2>/dev/null || true

    # Only a file killed between taking its name and the rename stays beside kova.txt,
    # until the next save, which also keeps every record.
    left=$(ls -A | grep -vx kova.txt | tr '\n' ' ')
    if [ -n "$left" ]; then
        [ "$call" = rename ] || e2e_fail "$entry: left beside kova.txt: $left"
        next_save "$entry" "$after"
    fi
    printf '\x1a' >>kova.txt
    e2e_pass "killed at $entry: $outcome, whole${left:+; the next save removed $left}"
done
next_save last "$(records last)"
e2e_pass "the last save keeps every record and leaves nothing beside kova.txt"
