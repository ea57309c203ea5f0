#!/usr/bin/env bash
# A game ended abruptly comes back at the next start, as a player would see it: ESTUDIO with
# its comment prompt open ended by SIGTERM, NUMEROS ended by closing the terminal (tmux
# kill-server: SIGHUP) and taken up after the title, COLORES ended by Ctrl+C. Each time the
# screen taken up equals, cell for cell and colour for colour, the one the program left,
# the next moves and steps back act as in the first run, and the kept file is gone. Then a
# game a killed start had claimed but not read, a damaged kept game (set aside, with a
# notice) and --nueva.
# Usage: resume_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: resume_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup resume
work="$E2E_DIR/work"
mkdir "$work" && cd "$work" || e2e_fail "no working directory"
kept="$XDG_STATE_HOME/kova/partida.txt"

has_kept() { [ -s "$kept" ]; }

# start_kova ARGS...: the game with these arguments, in window "main".
start_kova() {
    e2e_start_program 80 25 "$(e2e_kova_launcher "$@")"
}

# end_and_restart HOW ARGS...: ends the program HOW (TERM, HUP by closing the terminal, or
# Ctrl+C) once its screen has settled, then starts it again with ARGS and waits until it
# shows the same screen.
end_and_restart() {
    local how=$1
    shift
    local before
    before=$(e2e_settled)
    case $how in
        TERM) kill -TERM "$(e2e_program_pid)"; e2e_expect_exit 143 "SIGTERM" ;;
        INT) e2e_keys C-c; e2e_expect_exit 130 "Ctrl+C" ;;
        HUP) e2e_tmux kill-server ;;
    esac
    e2e_until "the game to be kept" has_kept
    start_kova "$@"
    e2e_until "the game taken up on the same screen" e2e_screen_is "$before"
    [ ! -e "$kept" ] || e2e_fail "$how: the kept game is still there once taken up"
}

# --- ESTUDIO with its prompt open, ended by SIGTERM ------------------------------------------
start_kova --no-title
e2e_open_study
for _ in 1 2 3; do e2e_keys Right Up Left Down; done
e2e_wait_for '12   y-'
e2e_keys Left
e2e_wait_for '13   x-'
e2e_keys a
e2e_wait_gone '13   x-'
e2e_keys g
e2e_wait_for 'Operador: _'
e2e_type_comment 'año'
end_and_restart TERM --no-title
e2e_pass "ESTUDIO: SIGTERM in the comment prompt, the same screen at the next start"
e2e_keys Enter
e2e_wait_gone 'Operador:'
grep -q $'^Operador:a\xA4o\r$' kova.txt || e2e_fail "the comment taken up is not what was saved"
e2e_keys a
e2e_wait_gone '12   y-'
e2e_keys s s s
e2e_wait_for '13   x-'
e2e_expect_bells 1 "S at the last entry"
e2e_pass "ESTUDIO: the prompt saves the comment typed before the end; A and S walk the same history"
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
[ ! -e "$kept" ] || e2e_fail "a game left with Esc was kept"

# --- NUMEROS ended by closing the terminal, taken up after the title -------------------------
start_kova --no-title
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Enter
e2e_wait_for 'nterior'
e2e_keys Left Up Right Right a
first=$(e2e_settled)
e2e_keys s
second=$(e2e_settled)
e2e_keys a
end_and_restart HUP
e2e_keys s
e2e_until "S to show the same position as in the first run" e2e_screen_is "$second"
e2e_keys a
e2e_until "A to show the same position as in the first run" e2e_screen_is "$first"
e2e_pass "NUMEROS: the terminal closed, the game taken up after the title, A and S as before"
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"

# --- COLORES ended by Ctrl+C -----------------------------------------------------------------
start_kova --no-title
e2e_wait_match 'C ?O ?L ?O ?R ?E ?S'
e2e_keys Down Enter
e2e_wait_for 'nterior'
e2e_keys Down Down Left
end_and_restart INT --no-title
e2e_keys Escape
e2e_wait_match 'C ?O ?L ?O ?R ?E ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
e2e_pass "COLORES: Ctrl+C, the same screen at the next start; Esc leads to the menu"

# --- a game claimed by a start that was killed before it read it ---------------------------
start_kova --no-title
e2e_open_study
e2e_keys Right
e2e_wait_for ' 1    x+'
before=$(e2e_settled)
kill -TERM "$(e2e_program_pid)"
e2e_expect_exit 143 "SIGTERM"
has_kept || e2e_fail "the study was not kept"
# The claim's name, with the number of a process that has ended.
sh -c 'exit 0' &
ended=$!
wait "$ended"
mv "$kept" "$kept.taken-$ended"
start_kova --no-title
e2e_until "the claimed game taken up on the same screen" e2e_screen_is "$before"
left=$(ls -A "$(dirname "$kept")")
[ -z "$left" ] || e2e_fail "left in the state folder: $left"
e2e_keys Escape
e2e_wait_match 'E ?S ?T ?U ?D ?I ?O'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
e2e_pass "a game claimed by a program killed before reading it comes back at the next start"

# --- a damaged kept game, and --nueva -------------------------------------------------------
mkdir -p "$(dirname "$kept")"
printf 'SAVEFILE:12:kova-partida\nVERSION:1:1\nMODE:7:NUMEROS\n' >"$kept"
start_kova --no-title
# The 40-column screen may be shown with every cell two terminal columns wide.
e2e_wait_match 'P ?a ?r ?t ?i ?d ?a +g ?u ?a ?r ?d ?a ?d ?a +n ?o +v ?á ?l ?i ?d ?a ?; +a ?p ?a ?r ?t ?a ?d ?a ?\.'
e2e_screen_matches 'N ?U ?M ?E ?R ?O ?S' || e2e_fail "no menu beside the notice"
[ ! -e "$kept" ] && [ -s "$kept.bad" ] || e2e_fail "the damaged game was not set aside"
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
e2e_pass "a damaged kept game: set aside as partida.txt.bad, a notice, the menu"

start_kova --no-title
e2e_open_study
e2e_keys Right
e2e_wait_for ' 1    x+'
kill -TERM "$(e2e_program_pid)"
e2e_expect_exit 143 "SIGTERM"
has_kept || e2e_fail "the study was not kept"
start_kova --no-title --nueva
e2e_wait_match 'E ?S ?T ?U ?D ?I ?O'
e2e_screen_lacks 'MOV EJE' || e2e_fail "--nueva took up the kept game"
[ ! -e "$kept" ] || e2e_fail "--nueva left the kept game"
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
e2e_pass "--nueva: the menu, and the kept game dropped"
