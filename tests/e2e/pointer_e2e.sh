#!/usr/bin/env bash
# The mouse in the terminal, with real SGR mouse reports: the terminal is asked for them
# while the game runs only (not while it is suspended, by Ctrl+Z or by kill -TSTP, nor after
# it ends, nor with --sin-raton); a click on COLORES in the menu starts it, clicks beside
# the arms move them as the arrows do; bracketed paste is off too while suspended by a
# signal in the comment prompt. A drag moves the arm as it crosses each cell, before the
# button comes up (button-motion reports).
# Usage: pointer_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: pointer_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup pointer
work="$E2E_DIR/work"
mkdir "$work" && cd "$work" || e2e_fail "no working directory"

# Launchers with the options (e2e_start_program takes a program, not its arguments).
launcher() {
    printf '#!/bin/sh\nexec "%s" %s\n' "$KOVA" "$2" >"$E2E_DIR/$1"
    chmod +x "$E2E_DIR/$1"
}
launcher kova-no-title --sin-titulo
launcher kova-no-mouse '--sin-raton --sin-titulo'

mouse_flags() { echo "$(e2e_format mouse_button_flag)$(e2e_format mouse_sgr_flag)"; }
mouse_is() { [ "$(mouse_flags)" = "$1" ]; }
expect_mouse() { e2e_until "mouse reports $2 (flags \"$(mouse_flags)\")" mouse_is "$1"; }

# click Y X: a left press and release on terminal cell (Y, X), 1-based, in the SGR encoding;
# press, motion with the left button down, and release, one report each.
click() { e2e_literal $'\e'"[<0;$2;$1M"$'\e'"[<0;$2;$1m"; }
press() { e2e_literal $'\e'"[<0;$2;$1M"; }
motion() { e2e_literal $'\e'"[<32;$2;$1M"; }
release() { e2e_literal $'\e'"[<0;$2;$1m"; }

# --- the menu and the board ------------------------------------------------------------------
e2e_start_program 80 25 "$E2E_DIR/kova-no-title"
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
expect_mouse 11 "on at the menu"
click 11 30  # COLORES: PC row 11, column 15, two terminal columns a cell
e2e_wait_for 'ordenar'
e2e_screen_has 'COLORES' || e2e_fail "the click did not start COLORES"
dealt=$(e2e_settled)
e2e_reset_bells
# A click on the left band moves the arm left, Right takes it back; the same on the right
# band and on the vertical one.
for case in "11 10 Right" "11 40 Left" "5 22 Down" "20 22 Up"; do
    read -r y x undo <<<"$case"
    click "$y" "$x"
    e2e_until "the click at $y,$x to move an arm" eval '[ "$(e2e_capture_colour)" != "$dealt" ]'
    e2e_keys "$undo"
    e2e_wait_screen "$dealt" "$undo to undo the click at $y,$x"
done
click 11 24  # the centre block: nothing, no beep
e2e_wait_settled
[ "$(e2e_capture_colour)" = "$dealt" ] || e2e_fail "a click on the centre block changed the screen"
e2e_bells_are 0 || e2e_fail "clicks rang $(e2e_bells) bell(s)"
e2e_pass "a click on COLORES starts it; clicks beside the arms move them as the arrows, the centre does nothing"

# A drag along the horizontal band (board columns 1, 2, 3 at terminal columns 10, 16, 22):
# one step right as it enters column 2, the end of travel refused with a bell at column 3,
# one step back left on the way back, and nothing more on the release.
press 11 10
motion 11 16
e2e_until "the arm to follow the drag before the release" eval '[ "$(e2e_capture_colour)" != "$dealt" ]'
moved=$(e2e_settled)
motion 11 22
e2e_until "a bell at the end of travel" e2e_bells_are 1
[ "$(e2e_capture_colour)" = "$moved" ] || e2e_fail "the refused step changed the screen"
motion 11 16
e2e_wait_screen "$dealt" "the drag back to take the arm back"
release 11 16
# Had the release moved the arm, Right would not lead to the screen of the first step.
e2e_keys Right
e2e_wait_screen "$moved" "Right after the release to make the drag's first step again"
e2e_keys Left
e2e_wait_screen "$dealt" "Left to undo it"
e2e_bells_are 1 || e2e_fail "the drag rang $(e2e_bells) bell(s), not one"
e2e_pass "a drag moves the arm cell by cell as it goes, the end of travel refused, nothing on the release"

# --- suspended and ended: the mouse is off -------------------------------------------------
e2e_keys C-z
e2e_wait_stopped
expect_mouse 00 "off while stopped by Ctrl+Z"
e2e_resume
expect_mouse 11 "on again after resuming"
click 15 61  # ESC on the panel: back to the menu
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc at the menu"
expect_mouse 00 "off after the program ended"
e2e_pass "mouse reports off while suspended and after exit, on again after resuming"

e2e_start_program 80 25 "$E2E_DIR/kova-no-mouse"
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
expect_mouse 00 "off with --sin-raton"
click 11 30  # not asked for: inert
e2e_wait_settled
e2e_screen_has 'ordenar' && e2e_fail "a mouse report acted with --sin-raton"
e2e_keys Escape
e2e_expect_exit 0 "Esc with --sin-raton"
e2e_pass "--sin-raton leaves mouse reports off"

# --- kill -TSTP in the comment prompt --------------------------------------------------------
e2e_start_program 80 25 "$E2E_DIR/kova-no-title"
e2e_tmux pipe-pane -t main -O "cat >>'$E2E_DIR/output'"
e2e_wait_match 'E ?S ?T ?U ?D ?I ?O'
click 12 30  # ESTUDIO
e2e_wait_for 'MOV EJE'
click 20 62  # Guardar on the panel: the prompt
e2e_wait_for 'Operador: _'
kill -TSTP "$(e2e_program_pid)"
e2e_wait_stopped
expect_mouse 00 "off while stopped by kill -TSTP"
e2e_resume
e2e_wait_for 'Operador: _'
expect_mouse 11 "on again after kill -TSTP"
e2e_keys Escape
e2e_wait_gone 'Operador:'
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc after kill -TSTP"
modes=$(grep -ao $'\e\[?\(2004\|1002\)[hl]' "$E2E_DIR/output" | sed 's/^.\[?//' | sed -n '/2004h/,$p' | tr '\n' ' ')
# On in the prompt, both off for the stop and on again after it, off at the end.
[ "$modes" = "2004h 1002l 2004l 1002h 2004h 2004l 1002l " ] ||
    e2e_fail "terminal modes around kill -TSTP: \"$modes\""
e2e_pass "kill -TSTP in the comment prompt turns bracketed paste and the mouse off, and on again after resuming"
