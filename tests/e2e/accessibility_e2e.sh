#!/usr/bin/env bash
# The options for players who read the screen another way, played in an 80 x 25 tmux
# window: with --lector the terminal's cursor stands on the focus (the menu's entry, the
# arm moved last, the prompt's insertion point) and is shown; with --sin-parpadeo nothing
# blinks and the title stands still; without colours COLORES tells its empty cells, groups
# and patches apart.
# Usage: accessibility_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: accessibility_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup accessibility
cd "$E2E_DIR"

# kova_with ARGS...: a launcher of the game with these arguments (the program is one word).
kova_with() {
    local launcher="$E2E_DIR/kova-$RANDOM"
    printf '#!/bin/sh\nexec "%s"%s\n' "$KOVA" "$(printf ' %q' "$@")" >"$launcher"
    chmod +x "$launcher"
    echo "$launcher"
}

cursor() { e2e_tmux display-message -p -t main '#{cursor_x},#{cursor_y}'; }
cursor_is() { [ "$(cursor)" = "$1" ]; }
wait_cursor() { e2e_until "the cursor at $1 ($2)" cursor_is "$1"; }

# --- --lector: the cursor follows the focus -------------------------------------------------
e2e_start_program 80 25 "$(kova_with --sin-titulo --lector)"
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
# The 40-column menu: NUMEROS's first letter, row 10, column 17 (two terminal columns a cell).
wait_cursor 32,9 "NUMEROS"
[ "$(e2e_format cursor_flag)" = 1 ] || e2e_fail "the cursor is hidden"
e2e_keys Down
wait_cursor 32,10 "COLORES"
e2e_keys Down Enter
e2e_wait_for 'MOV EJE'
# The horizontal arm's first piece, cell (3, 2): its label at row 11, column 16.
wait_cursor 15,10 "the horizontal arm at the start"
e2e_keys Up
wait_cursor 21,4 "the vertical arm after Up"
e2e_keys Left
wait_cursor 9,10 "the horizontal arm after Left"
e2e_keys A
wait_cursor 21,4 "the vertical arm, its move shown again by A"
e2e_keys g
e2e_wait_for 'Operador:'
wait_cursor 13,22 "the prompt's insertion point"
e2e_type_comment ab
wait_cursor 15,22 "the prompt after two characters"
e2e_keys Escape
e2e_wait_gone 'Operador:'
wait_cursor 21,4 "back on the arm after the prompt"
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
wait_cursor 32,9 "NUMEROS again, on the menu drawn anew"
e2e_keys Escape
e2e_wait_exit
e2e_pass "--lector: the cursor on the menu entry, the arm moved last and the prompt"

# Without the option the cursor stays hidden.
e2e_start_program 80 25 "$(kova_with --sin-titulo)"
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_wait_settled
[ "$(e2e_format cursor_flag)" = 0 ] || e2e_fail "the cursor is shown without --lector"
e2e_keys Escape
e2e_wait_exit
e2e_pass "without --lector the cursor is hidden"

# --- --sin-parpadeo: a still title, a steady prompt mark ------------------------------------
blinking_cells() { e2e_cells | awk -F'\t' '$5 ~ /5/' | wc -l; }
# Leaves the comment prompt, the study mode and the program.
leave_prompt_and_program() {
    e2e_keys Escape
    e2e_wait_gone 'Operador:'
    e2e_keys Escape
    e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
    e2e_keys Escape
    e2e_wait_exit
}
e2e_start_program 80 25 "$(kova_with --sin-parpadeo)"
e2e_wait_match 'K +O +V +A'
first=$(e2e_capture)
e2e_wait_settled
[ "$(e2e_capture)" = "$first" ] || e2e_fail "the title moves"
e2e_open_study
e2e_keys g
e2e_wait_for 'Operador: _'
[ "$(blinking_cells)" = 0 ] || e2e_fail "a cell blinks with --sin-parpadeo"
leave_prompt_and_program
# And the prompt's mark does blink without it.
e2e_start_program 80 25 "$(kova_with --sin-titulo)"
e2e_open_study
e2e_keys g
e2e_wait_for 'Operador: _'
[ "$(blinking_cells)" -gt 0 ] || e2e_fail "the prompt's mark does not blink"
leave_prompt_and_program
e2e_pass "--sin-parpadeo: the title stands still and the prompt's mark is steady"

# --- COLORES without colours ----------------------------------------------------------------
# The cell (ROW, COLUMN) as "ATTRIBUTES<tab>CHARACTER".
for setting in TERM=vt100 NO_COLOR=1; do
    e2e_start_program 80 25 "$(kova_with --sin-titulo)" "$setting"
    e2e_wait_match 'C ?O ?L ?O ?R ?E ?S'
    e2e_keys Down Enter
    e2e_wait_for 'ordenar'
    e2e_keys Left
    e2e_wait_settled
    screen=$(e2e_cells)
    at() { awk -F'\t' -v r="$1" -v c="$2" '$1 == r && $2 == c { print $5 "\t" $6 }' <<<"$screen"; }
    # The patches: blue plain, brown, red and green each their shade, in the reversed field.
    [ "$(at 8 16)" = $'\t ' ] || e2e_fail "$setting: the blue patch is '$(at 8 16)'"
    [ "$(at 8 34)" = $'\t░' ] || e2e_fail "$setting: the brown patch is '$(at 8 34)'"
    [ "$(at 17 16)" = $'\t▒' ] || e2e_fail "$setting: the red patch is '$(at 17 16)'"
    [ "$(at 17 34)" = $'\t▓' ] || e2e_fail "$setting: the green patch is '$(at 17 34)'"
    [ "$(at 8 18)" = $'7\t ' ] || e2e_fail "$setting: the field is '$(at 8 18)'"
    # After Left the cells (3, 5) and (3, 6) are empty: a reversed outline round reversed
    # blanks, a slot in the field.
    for column in 32 37 38 43; do
        [ "$(at 11 "$column")" = $'7\t║' ] || e2e_fail "$setting: empty cell's side at 11,$column is '$(at 11 "$column")'"
    done
    for column in 33 34 35 36 39 42; do
        [ "$(at 11 "$column")" = $'7\t ' ] || e2e_fail "$setting: empty cell at 11,$column is '$(at 11 "$column")'"
    done
    e2e_keys Escape
    e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
    e2e_keys Escape
    e2e_wait_exit
    e2e_pass "COLORES with $setting: empty cells and the four patches told apart"
done
