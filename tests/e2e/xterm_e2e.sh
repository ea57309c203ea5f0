#!/usr/bin/env bash
# Kova under TERM=xterm-256color, a terminal type with back-colour erase, and keys typed
# faster than a person types them: every cell of the screen, blank ones included, must
# reach the terminal in its PC colours (not as erased cells, which some emulators and
# tmux's capture show in their default colours), and an Esc sent right before another
# key must still count as Esc.
# Usage: xterm_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: xterm_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup xterm

# The screen with its colours and trailing blanks kept; tmux gives a colour code only where
# the colours change, so a default background anywhere shows as a reset code.
capture_with_blanks() { e2e_tmux capture-pane -e -N -p -t main; }
row_with_blanks() { capture_with_blanks | sed -n "${1}p"; }
# The number of cells the row holds once its escape sequences are taken out.
row_width() { row_with_blanks "$1" | sed -E 's/\x1b\[[0-9;]*m//g' | tr -d '\n' | wc -m | tr -d ' '; }

e2e_start_program 80 25 "$KOVA" TERM=xterm-256color
e2e_wait_for "F I N"
e2e_wait_settled
capture_with_blanks | head -n 1 | grep -qF -- $'\e[48;5;19m' || e2e_fail "the menu does not start in blue"
capture_with_blanks | grep -qE -- $'\e\\[(0|49|[0-9;]*;49)?m' && e2e_fail "part of the menu is in the default colours"
for row in 1 16 25; do
    [ "$(row_width "$row")" = 80 ] || e2e_fail "row $row of the menu holds $(row_width "$row") cells, not 80"
done
e2e_pass "every cell of the menu is written in its colours"

# NUMEROS, then Esc and Esc in one burst: back to the menu, and out.
e2e_keys Enter
e2e_wait_for "ordenar"
e2e_keys Escape Escape
e2e_expect_exit 0 "Esc Esc sent at once from a game"
e2e_pass "an Esc right before another Esc counts"

# In the menu, Esc right before Enter: the Esc ends the program before Enter is read.
e2e_start_program 80 25 "$KOVA" TERM=xterm-256color
e2e_wait_for "F I N"
e2e_keys Escape Enter
e2e_expect_exit 0 "Esc Enter sent at once in the menu"
e2e_pass "an Esc right before Enter counts"
