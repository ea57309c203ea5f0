#!/bin/bash
# The terminal layer under a player's rough handling, in tmux: resizing during the title,
# in a game, in the study mode, at the comment prompt and in the help (the notice while the
# window is too small, keys typed meanwhile dropped, then the screen back exactly, cell by
# cell and colour by colour, re-centred in a bigger window with the border colour around
# it); Ctrl+Z and fg in a game; Ctrl+C (also while the notice is shown) and SIGTERM in a
# game, with the terminal restored.
# Usage: resilience_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: resilience_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup resilience

NOTICE="Amplíe la ventana a"
BORDER_BACKGROUND=19  # the game's border colour, blue (VGA #0000AA), as a 256-colour index

menu_shown() { e2e_screen_has "N U M E R O S" && e2e_screen_has "F I N" && ! e2e_screen_has "ordenar"; }
wait_menu() { e2e_until "the main menu" menu_shown; }
start_game() {
    e2e_start_program 80 25 "$KOVA"
    wait_menu
    e2e_keys Enter
    e2e_wait_for "ordenar"
}
resize() { e2e_tmux resize-window -t main -x "$1" -y "$2"; }

# too_small_then_back SCREEN WHAT COLUMNS ROWS [KEY...]: the notice in a COLUMNS x ROWS
# window, the KEYs typed while it is shown, then SCREEN again at 80 x 25, exactly: no key
# acts on the hidden screen.
too_small_then_back() {
    local screen=$1 what=$2 columns=$3 rows=$4
    shift 4
    resize "$columns" "$rows"
    e2e_wait_for "$NOTICE"
    e2e_screen_is "$screen" && e2e_fail "$what: the screen is still shown in a ${columns} x ${rows} window"
    if [ $# -gt 0 ]; then
        e2e_keys "$@"
        e2e_wait_settled  # read (and dropped) before the window grows again
    fi
    resize 80 25
    e2e_wait_screen "$screen" "$what: the screen back after ${columns} x ${rows}${*:+ and the keys $*}"
}

# --- the title --------------------------------------------------------------------------
e2e_start_program 80 25 "$KOVA"
e2e_wait_for "K   O   V   A"
resize 60 20
e2e_wait_for "$NOTICE"
resize 80 25
e2e_until "the title back" e2e_screen_has "K   O   V   A"
wait_menu
e2e_pass "title: the notice while small, the animation back, then the menu"

# --- a game -------------------------------------------------------------------------------
e2e_keys Enter
e2e_wait_for "ordenar"
dealt=$(e2e_settled)
too_small_then_back "$dealt" "NUMEROS" 79 25
too_small_then_back "$dealt" "NUMEROS" 80 24
too_small_then_back "$dealt" "NUMEROS" 20 5

# Arrows, A and Esc typed while the notice is shown are dropped: the same deal afterwards,
# and keys act again once the screen is back.
too_small_then_back "$dealt" "NUMEROS" 50 12 Left Up a Escape
e2e_keys Left
e2e_until "a move once the screen is back" eval '! e2e_screen_is "$dealt"'
e2e_keys a
e2e_wait_screen "$dealt" "the dealt position after A"
e2e_pass "NUMEROS: resized down and up, the same screen cell by cell; keys typed while small dropped"

# In a bigger window the screen is centred, with the border colour all round it: every
# cell of the 80 x 25 game 3 rows and 5 columns further in, every other cell a blank in
# the border colour.
dealt_cells=$(e2e_cells)
centred() {
    awk -F '\t' -v border="$BORDER_BACKGROUND" '
        NR == FNR { want[$1 + 3 "," $2 + 5] = $3 "\t" $4 "\t" $5 "\t" $6; next }
        {
            at = $1 "," $2
            if (at in want) { seen++; if ($3 "\t" $4 "\t" $5 "\t" $6 != want[at]) bad = 1 }
            else if ($4 != border || $6 != " ") bad = 1
        }
        END { exit bad || seen != 2000 }' <(printf '%s\n' "$dealt_cells") <(e2e_cells)
}
resize 90 31
e2e_until "the game centred in a 90 x 31 window inside the border" centred
resize 80 25
e2e_wait_screen "$dealt" "the game back at 80 x 25"
e2e_pass "NUMEROS: re-centred in a 90 x 31 window with the border colour around it"

# Ctrl+Z gives the terminal back; fg brings the game back exactly, and it goes on.
e2e_keys C-z
e2e_wait_stopped
[ "$(e2e_format alternate_on)" = 0 ] || e2e_fail "Ctrl+Z: alternate screen still on"
[ "$(e2e_format cursor_flag)" = 1 ] || e2e_fail "Ctrl+Z: cursor still hidden"
e2e_resume
e2e_wait_screen "$dealt" "the game redrawn after fg"
e2e_keys Up
e2e_until "a move after fg" eval '! e2e_screen_is "$dealt"'
e2e_keys a
e2e_wait_screen "$dealt" "A after fg"
e2e_pass "NUMEROS: Ctrl+Z and fg redraw the game, which goes on"

# --- the comment prompt of the study mode, and the help -----------------------------------
e2e_keys Escape
wait_menu
e2e_keys Down Down Enter
e2e_wait_for "MOV EJE"
e2e_keys Right
e2e_wait_for "1    x+"
study=$(e2e_settled)
# Esc while the notice is shown neither leaves the mode nor loses the move list.
too_small_then_back "$study" "ESTUDIO" 60 20 Escape Left o
e2e_pass "ESTUDIO: Esc, an arrow and O typed while small dropped; the move list kept"
e2e_keys g
e2e_wait_for "Operador:"
e2e_literal "a"
e2e_wait_for "Operador: a_"
e2e_literal "b"
e2e_wait_for "Operador: ab"
prompt=$(e2e_settled)
too_small_then_back "$prompt" "the comment prompt" 60 25 x y BSpace Enter
e2e_literal "c"
e2e_wait_for "Operador: abc"
e2e_keys Escape
e2e_until "the prompt gone" eval '! e2e_screen_has "Operador:"'
e2e_keys Escape
wait_menu
e2e_pass "comment prompt: resized down and up, the same screen, keys typed while small dropped, typing goes on"

e2e_keys Down Down Down Enter
e2e_wait_for "1 / 5"
page=$(e2e_settled)
too_small_then_back "$page" "help page 1" 40 10
e2e_keys Enter
e2e_wait_for "2 / 5"
e2e_keys Escape
wait_menu
e2e_keys Escape
e2e_expect_exit 0 "Esc after the resizes"
e2e_pass "help: resized down and up, the same page; Enter and Esc work; status 0"

# --- Ctrl+C and SIGTERM in a game -----------------------------------------------------------
start_game
e2e_keys Left
e2e_keys C-c
e2e_expect_exit 130 "Ctrl+C in a game"
[ -s "$XDG_STATE_HOME/kova/partida.txt" ] || e2e_fail "Ctrl+C in a game: the game was not kept"
rm "$XDG_STATE_HOME/kova/partida.txt"  # the next start shows the menu again
e2e_pass "Ctrl+C in a game: status 130, terminal restored, the game kept"

start_game
resize 50 12
e2e_wait_for "$NOTICE"
e2e_keys C-c
e2e_expect_exit 130 "Ctrl+C while the notice is shown"
rm "$XDG_STATE_HOME/kova/partida.txt"
e2e_pass "Ctrl+C while the notice is shown: status 130, terminal restored"

start_game
kill -TERM "$(e2e_program_pid)"
e2e_expect_exit 143 "SIGTERM in a game"
e2e_pass "SIGTERM in a game: status 143, terminal restored"

echo "resilience e2e: all passed"
