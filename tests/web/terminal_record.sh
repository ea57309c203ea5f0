#!/usr/bin/env bash
# Plays ESTUDIO in the terminal build with the keys of the browser test's record (two moves,
# G, the comment "giro año", Enter) and copies the kova.txt it writes to OUT, for the browser
# test to compare with the page's download.
# Usage: terminal_record.sh PATH-TO-KOVA OUT
set -u
KOVA=$(realpath "${1:?usage: terminal_record.sh PATH-TO-KOVA OUT}")
OUT=${2:?usage: terminal_record.sh PATH-TO-KOVA OUT}
source "$(dirname "$0")/../e2e/lib.sh"
e2e_setup web-record
work="$E2E_DIR/work"
mkdir "$work" && cd "$work" || e2e_fail "no working directory"

e2e_start_program 80 25 "$KOVA"
e2e_wait_match 'E ?S ?T ?U ?D ?I ?O'
e2e_keys Down Down Enter
e2e_wait_for 'MOV EJE'
e2e_keys Right Up
e2e_wait_for ' 2    y+'
e2e_keys g
e2e_wait_for 'Operador: _'
e2e_type_comment 'giro año'
e2e_keys Enter
e2e_wait_gone 'Operador:'
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
cp "$work/kova.txt" "$OUT" || e2e_fail "no kova.txt written"
