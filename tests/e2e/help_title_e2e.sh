#!/usr/bin/env bash
# Plays the start of a run as a player would, in an 80 x 25 tmux window: the title
# slides in, the menu follows after about six seconds, AYUDA shows its five pages with
# the counter, Enter comes back round to page 1, Esc returns to the menu and Esc ends
# the program with status 0 and the terminal restored.
# Usage: help_title_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: help_title_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup help-title
cd "$E2E_DIR"  # the program runs here, away from the build tree

# The 40-column screens may be shown with every cell two terminal columns wide.
caption='K +O +V +A'
menu_entry='N ?U ?M ?E ?R ?O ?S'
now_ms() { echo $(($(date +%s%N) / 1000000)); }

e2e_start_program 80 25 "$KOVA"
started=$(now_ms)

# The title: the spaced name under the figure, which slides to the right.
e2e_wait_match "$caption"
first=$(e2e_capture | grep -E "$caption")
e2e_screen_matches '& ?& ?&' || e2e_fail "no figure above the caption"
# A key typed during the title must not reach the menu (Esc there would end the program).
e2e_keys Escape
caption_moved() { [ "$(e2e_capture | grep -E "$caption")" != "$first" ]; }
e2e_until "the title to move" caption_moved

e2e_wait_match "$menu_entry"
elapsed=$(($(now_ms) - started))
echo "menu after ${elapsed} ms"
# The title lasts at least 5.85 s; the upper bound only catches a pause that runs on, since
# a loaded machine may be slow to show the menu and tmux slow to report it.
[ "$elapsed" -ge 5500 ] && [ "$elapsed" -le 30000 ] ||
    e2e_fail "menu after ${elapsed} ms, not about six seconds"
# Keys are taken in order: once the menu has taken a Down, it would have taken the Esc
# typed during the title before it, and ended the program.
e2e_keys Down
colores_chosen() { e2e_capture_colour | grep -qE "48;5;248m +C ?O ?L ?O ?R ?E ?S"; }
e2e_until "the menu to choose COLORES" colores_chosen
e2e_has_exited && e2e_fail "the program ended: a key typed during the title reached the menu"
e2e_screen_has '&' && e2e_fail "the title figure is still on the menu screen"
e2e_pass "title, then the menu after about six seconds; a key during the title is dropped"

# AYUDA is the fourth entry.
e2e_keys Down Down Enter
e2e_wait_for "Pulsa RETURN para Continuar"
e2e_wait_for " 1 / 5 "
e2e_screen_has "versión  1.0" || e2e_fail "name line missing or not shown in UTF-8"
e2e_screen_has "kova@example.org" || e2e_fail "contact lines missing on page 1"
e2e_screen_has "┌" || e2e_fail "frame missing"
e2e_screen_has "ordenación." || e2e_fail "page 1 text missing"

# A letter or an arrow does nothing: the Enter after them turns to page 2, and from then
# on each Enter to the next page (a page too many, and the counter never reads as awaited).
e2e_keys x
e2e_keys Left
e2e_keys Enter
e2e_wait_for " 2 / 5 "
for page in 3 4 5 1; do
    e2e_keys Enter
    e2e_wait_for " $page / 5 "
done
e2e_screen_has "kova@example.org" || e2e_fail "page 1 shown again without its contact lines"
e2e_keys Enter
e2e_wait_for " 2 / 5 "
e2e_screen_has "kova@example.org" && e2e_fail "contact lines on page 2"
e2e_pass "AYUDA: five pages with the counter, round to page 1, other keys ignored"

e2e_keys Escape
e2e_wait_match "$menu_entry"
e2e_wait_gone "Pulsa RETURN"
e2e_pass "Esc in AYUDA: back to the menu"

e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
e2e_pass "Esc in the menu: status 0, terminal restored"
