#!/usr/bin/env bash
# Plays the study mode as a player would, in an 80 x 25 tmux window: ESTUDIO from the
# menu, two moves that show up in the move list, a step back and forth, G with a comment
# typed in UTF-8 (an "ñ" among it), Enter, then Esc twice, ending with status 0 and the
# terminal restored. The kova.txt left in the working directory must hold exactly the one
# record, in code page 437 with CR LF ends.
# Usage: study_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: study_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup study
work="$E2E_DIR/work"  # the program's working directory, where it writes kova.txt
mkdir "$work" && cd "$work" || e2e_fail "no working directory"

# The 40-column menu may be shown with every cell two terminal columns wide.
e2e_start_program 80 25 "$KOVA"
e2e_open_study
e2e_screen_has 'Siguiente' || e2e_fail "side panel missing"
[ ! -e "$work/kova.txt" ] || e2e_fail "kova.txt exists before any save"

e2e_keys Right Up
e2e_wait_for ' 2    y+'
e2e_screen_has ' 1    x+' || e2e_fail "entry 1 not listed"
e2e_keys a
e2e_wait_gone ' 2    y+'
e2e_keys s
e2e_wait_for ' 2    y+'
e2e_pass "ESTUDIO: two moves listed, A and S step through them"

e2e_keys g
e2e_wait_for 'Operador: _'
e2e_type_comment 'giro año'
e2e_keys Enter
e2e_wait_gone 'Operador:'
e2e_pass "G: the comment typed in UTF-8, Enter closes the prompt"

e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
e2e_pass "Esc twice: status 0, terminal restored"

rule='-------------------------------------'
expected="$E2E_DIR/expected.txt"
for line in "$rule" $'Operador:giro a\xA4o' "$rule" "" \
    "#####################" "#######       #######" "####### 01 02 #######" \
    "#    03 04 05 06    #" "#    07 08 09 10    #" "####### 11 12 #######" \
    "#######       #######" "#####################" "" "POSICION INICIAL" "" "" \
    "#####################" "####### 01 02 #######" "####### 03 04 #######" \
    "#       07 08 05 06 #" "#       11 12 09 10 #" "#######       #######" \
    "#######       #######" "#####################" "" "POSICION FINAL" "" "" \
    "MOVIMIENTOS" "EJE" "x+" "y+" "" "$rule"; do
    printf '%s\r\n' "$line"
done >"$expected"
cmp "$expected" "$work/kova.txt" || {
    od -c "$work/kova.txt" | head -20 >&2
    e2e_fail "kova.txt differs from the expected record"
}
e2e_pass "kova.txt holds exactly the one record"
