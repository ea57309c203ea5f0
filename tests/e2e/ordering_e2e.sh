#!/usr/bin/env bash
# NUMEROS from the main menu as a player meets it, in an 80 x 25 tmux window: a few arrows
# (one refused with a bell), A and S step back and forward through them, Esc returns to
# the menu with NUMEROS highlighted, Esc ends the program with status 0.
# Usage: ordering_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: ordering_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup ordering

# A menu row with its entry's letters and blanks taken out: what is left are its colours.
# (Only rows drawn alike are compared: how blanks are coded can differ from one drawing
# to the next.)
entry_colours() { e2e_capture_colour | grep -E "$1" | tr -d ' ' | sed -E "s/$1/X/"; }
numeros_highlighted() {
    [ "$(entry_colours 'N ?U ?M ?E ?R ?O ?S')" != "$(entry_colours 'C ?O ?L ?O ?R ?E ?S')" ] &&
        [ "$(entry_colours 'C ?O ?L ?O ?R ?E ?S')" = "$(entry_colours 'E ?S ?T ?U ?D ?I ?O')" ]
}
menu_shown() { e2e_screen_has "N U M E R O S" && e2e_screen_has "F I N" && ! e2e_screen_has "ordenar"; }
game_shown() {
    e2e_screen_has "K O V A" && e2e_screen_has ordenar && e2e_screen_has NUMEROS &&
        e2e_screen_has Anterior && e2e_screen_has Siguiente && e2e_screen_has ESC
}

# press KEY BEFORE: sends the key, waits until the screen differs from BEFORE, prints it.
differs_from() { [ "$(e2e_capture_colour)" != "$1" ]; }
press() {
    e2e_keys "$1"
    e2e_until "the screen to change after $1" differs_from "$2"
    e2e_settled
}

# The title plays for some six seconds before the menu comes.
E2E_TIMEOUT=20 e2e_start_program 80 25 "$KOVA"
E2E_TIMEOUT=20 e2e_until "the main menu" menu_shown
e2e_settled >/dev/null
menu=$(e2e_capture)
numeros_highlighted || e2e_fail "the first menu does not highlight NUMEROS"

e2e_keys Enter
e2e_until "the NUMEROS game screen" game_shown
start=$(e2e_settled)
e2e_reset_bells

# A at the first entry and S at the last only beep.
e2e_keys a
e2e_expect_bells 1
e2e_keys s
e2e_expect_bells 2
[ "$(e2e_capture_colour)" = "$start" ] || e2e_fail "A or S changed the dealt position"

afterLeft=$(press Left "$start")
e2e_keys Left  # the horizontal arm is at the end of its travel now
e2e_expect_bells 3
[ "$(e2e_capture_colour)" = "$afterLeft" ] || e2e_fail "a refused Left changed the screen"
afterUp=$(press Up "$afterLeft")

back=$(press a "$afterUp")
[ "$back" = "$afterLeft" ] || e2e_fail "a did not step back to the position after Left"
forward=$(press S "$back")
[ "$forward" = "$afterUp" ] || e2e_fail "S did not step forward to the position after Up"
back=$(press A "$forward")
back=$(press A "$back")
[ "$back" = "$start" ] || e2e_fail "two steps back did not show the dealt position again"
e2e_screen_has "R E S U E L T O" && e2e_fail "a banner without a move"
e2e_bells_are 3 || e2e_fail "unexpected bells: $(e2e_bells)"
e2e_pass "NUMEROS: arrows, a refused arrow, A and S through the moves"

e2e_keys Escape
e2e_until "the main menu after Esc" menu_shown
e2e_settled >/dev/null
[ "$(e2e_capture)" = "$menu" ] || e2e_fail "the menu after the game differs from the first one"
numeros_highlighted || e2e_fail "the menu after the game does not highlight NUMEROS"
e2e_bells_are 3 || e2e_fail "Esc rang the bell"
e2e_pass "Esc: back to the menu, NUMEROS highlighted"

e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
e2e_pass "Esc in the menu: status 0, terminal restored"

# --- COLORES without colours: the groups told apart by attributes -------------------------
# On a terminal without colours, and where NO_COLOR asks for none on one that has them.
for setting in TERM=vt100 NO_COLOR=1; do
    e2e_start_program 80 25 "$KOVA" "$setting"
    e2e_wait_match 'C ?O ?L ?O ?R ?E ?S'
    e2e_keys Down Enter
    e2e_wait_for 'ordenar'
    e2e_settled >/dev/null
    board=$(e2e_capture_colour | sed -n 2,22p)
    for attribute in 1 4 7; do  # bold, underline, reverse
        grep -qE $'\e\\[([0-9]+;)*'"$attribute"'m' <<<"$board" || e2e_fail "$setting: no attribute $attribute on the board"
    done
    if grep -qE $'\e\\[([0-9]+;)*(3[0-8]|4[0-8]|9[0-7]|10[0-7])[;m]' <<<"$(e2e_capture_colour)"; then
        e2e_fail "$setting: colours on the screen"
    fi
    e2e_keys Escape
    e2e_until "the main menu after Esc" menu_shown
    e2e_keys Escape
    e2e_expect_exit 0 "Esc in the menu ($setting)"
    e2e_pass "COLORES with $setting: bold, underlined and reversed groups, no colours"
done
