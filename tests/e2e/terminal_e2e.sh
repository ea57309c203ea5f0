#!/bin/bash
# The terminal device as a player meets it: the 40-column menu drawn in tmux, its colours,
# keys in their usual encodings, bells, every way out with the terminal restored, resizing,
# a start in a window one row short.
# Usage: terminal_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: terminal_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup terminal

ESC=$'\e'
# A 40-column text as the terminal shows it: every cell two columns, the right one blank.
doubled() { sed 's/./& /g; s/ $//' <<<"$1"; }

# The menu box of the main loop: rows 7-15, cells 11-29, in an 80 x 25 terminal.
TITLE_ROW="                    $(doubled "│      KOVA       │")"
HIGHLIGHT="${ESC}[38;5;19m${ESC}[48;5;248m"  # blue (VGA #0000AA) on light grey (#AAAAAA)
entry_row() { echo $((9 + $1)); }             # menu entry 1..5 (NUMEROS..FIN)
is_highlighted() { e2e_row_colour "$(entry_row "$1")" | grep -qF -- "$HIGHLIGHT"; }
expect_highlight() {
    e2e_until "entry $1 highlighted" is_highlighted "$1"
    for other in 1 2 3 4 5; do
        if [ "$other" != "$1" ] && is_highlighted "$other"; then e2e_fail "entry $other highlighted too"; fi
    done
}
start_menu() {
    e2e_start_program "${1:-80}" "${2:-25}" "$KOVA"
    e2e_wait_for "N U M E R O S"
}

# --- without a terminal ---------------------------------------------------------------
message=$("$KOVA" </dev/null 2>&1 >/dev/null)
status=$?
[ "$status" = 1 ] || e2e_fail "without a terminal: status $status"
[ "$message" = "kova: se necesita un terminal" ] || e2e_fail "without a terminal: \"$message\""
e2e_start_program 80 25 "$KOVA" TERM=no-such-terminal
e2e_wait_exit
[ "$E2E_STATUS" = 1 ] || e2e_fail "unknown TERM: status $E2E_STATUS"
e2e_screen_has "kova: se necesita un terminal" || e2e_fail "unknown TERM: no message"
e2e_pass "no terminal, unknown TERM: message and status 1"

# --- the menu: text, colours, border, hidden cursor ----------------------------------
start_menu
e2e_wait_row 8 "$TITLE_ROW"
e2e_row_is 7 "                    ┌$(printf '─%.0s' $(seq 35))┐" || e2e_fail "top line of the box broken"
e2e_row_is 9 "                    ├$(printf '─%.0s' $(seq 35))┤" || e2e_fail "separator broken"
e2e_row_has 10 "│           N U M E R O S           │" || e2e_fail "NUMEROS entry"
expect_highlight 1
e2e_row_colour 1 | grep -qF "${ESC}[48;5;19m" || e2e_fail "screen not blue (VGA blue = 19)"
e2e_row_colour 8 | grep -qF "${ESC}[38;5;87m│" || e2e_fail "frame not light cyan (87)"
[ "$(e2e_format alternate_on)" = 1 ] || e2e_fail "not on the alternate screen"
[ "$(e2e_format cursor_flag)" = 0 ] || e2e_fail "cursor shown"
e2e_pass "menu box, colours, hidden cursor"

# --- arrows in every form move the highlight; other keys beep once each -------------
e2e_keys Down;                 expect_highlight 2
e2e_keys_hex 1b 5b 42;         expect_highlight 3   # CSI B
e2e_keys_hex 1b 4f 42;         expect_highlight 4   # SS3 B
e2e_keys_hex 1b 5b 41;         expect_highlight 3   # CSI A
e2e_keys_hex 1b 4f 41;         expect_highlight 2   # SS3 A
e2e_keys Up;                   expect_highlight 1
e2e_keys Up;                   expect_highlight 5   # wraps round
e2e_keys Down;                 expect_highlight 1
[ "$(e2e_bells)" = 0 ] || e2e_fail "arrows beeped"
e2e_pass "arrows in CSI and SS3 forms"

e2e_literal "x";               e2e_expect_bells 1
e2e_reset_bells; e2e_literal "abc"; e2e_expect_bells 3   # a burst of beeps is heard as three
for keys in "M-a" "C-Up" "M-Up" "F1" "M-F4" "C-s" "C-q" "ñ" "€"; do
    e2e_reset_bells; e2e_keys "$keys"; e2e_expect_bells 1
done
for bytes in "1b 5b 39 39 7e" "1b 5b 31 3b 35 41" "1b 5b 49" "1b 4f 7e"; do
    e2e_reset_bells; e2e_keys_hex $bytes; e2e_expect_bells 1   # unknown sequences: one key, not Esc
done
expect_highlight 1
e2e_has_exited && e2e_fail "a key other than Esc ended the menu"
e2e_pass "letters, Alt, Ctrl and unknown sequences: one beep each, no Esc"

# --- resizing ---------------------------------------------------------------------------
e2e_tmux resize-window -t main -x 50 -y 12
e2e_wait_for "Amplíe la ventana a 80 x 25"
e2e_screen_has "N U M E R O S" && e2e_fail "menu still drawn in a small window"
e2e_reset_bells
e2e_keys Down x                                      # dropped: the menu is hidden
e2e_wait_settled
e2e_bells_are 0 || e2e_fail "a key typed while the notice was shown rang the bell"
e2e_tmux resize-window -t main -x 20 -y 5
e2e_wait_for "Amplíe la ventana a"
e2e_tmux resize-window -t main -x 90 -y 31
e2e_wait_row 11 "     $TITLE_ROW"                   # re-centred: 3 rows and 5 columns down
is_highlighted_at() { e2e_row_colour $((12 + $1)) | grep -qF -- "$HIGHLIGHT"; }
e2e_until "entry 1 still highlighted after the resize" is_highlighted_at 1
e2e_row_colour 1 | grep -qF "${ESC}[48;5;19m" || e2e_fail "no border colour around the screen"
e2e_tmux resize-window -t main -x 80 -y 25
e2e_wait_row 8 "$TITLE_ROW"
expect_highlight 1
e2e_pass "resize: notice while small, keys typed meanwhile dropped, menu back re-centred"

# --- ways out ---------------------------------------------------------------------------
e2e_reset_bells
e2e_literal "abc"; e2e_keys Escape                  # the beeps still waiting are dropped
e2e_expect_exit 0 "Esc"
e2e_wait_settled
bells=$(e2e_bells)
[ "$bells" -ge 1 ] && [ "$bells" -le 2 ] || e2e_fail "Esc after three refused keys: $bells bell(s)"
e2e_pass "Esc: status 0, terminal restored, waiting beeps dropped"

start_menu
e2e_keys Up; expect_highlight 5
e2e_keys Enter
e2e_expect_exit 0 "FIN"
e2e_pass "FIN: status 0"

start_menu
e2e_keys C-c
e2e_expect_exit 130 "Ctrl+C"
e2e_pass "Ctrl+C: status 130, terminal restored"

for signal in TERM:143 HUP:129; do
    start_menu
    kill -"${signal%:*}" "$(e2e_program_pid)"
    e2e_expect_exit "${signal#*:}" "SIG${signal%:*}"
    e2e_pass "SIG${signal%:*}: status ${signal#*:}, terminal restored"
done

# Ctrl+Z stops the program with the terminal given back; back in the foreground it redraws.
start_menu
e2e_keys Down; expect_highlight 2
e2e_keys C-z
e2e_wait_stopped
[ "$(e2e_format alternate_on)" = 0 ] || e2e_fail "Ctrl+Z: alternate screen still on"
[ "$(e2e_format cursor_flag)" = 1 ] || e2e_fail "Ctrl+Z: cursor still hidden"
e2e_resume
e2e_wait_row 8 "$TITLE_ROW"
expect_highlight 2
[ "$(e2e_format cursor_flag)" = 0 ] || e2e_fail "cursor shown after resume"
e2e_keys Up; expect_highlight 1                      # keys work again
e2e_keys Escape
e2e_expect_exit 0 "Esc after resume"
e2e_pass "Ctrl+Z: suspended with the terminal restored, redrawn on resume"

# --- a start in an 80 x 24 window ------------------------------------------------------------
# The terminal is asked to grow to 80 x 25 (tmux does not); the notice then says how to leave.
printf '#!/bin/sh\nsleep 0.3\nexec "%s" "$@"\n' "$KOVA" >"$E2E_DIR/kova-later"
chmod +x "$E2E_DIR/kova-later"
e2e_start_program 80 24 "$E2E_DIR/kova-later"
e2e_tmux pipe-pane -t main -O "cat >>'$E2E_DIR/output-24'"
e2e_wait_for "Amplíe la ventana a 80 x 25 como mínimo"
e2e_wait_for "Ctrl+C para salir"
grep -qaF $'\e[8;25;80t' "$E2E_DIR/output-24" || e2e_fail "no request to grow to 80 x 25"
e2e_keys C-c
e2e_expect_exit 130 "Ctrl+C at the notice"
e2e_pass "a start in 80 x 24: asked to grow to 80 x 25, the notice says how to leave"

# Made large enough by hand, the game starts: the title, then the menu.
e2e_start_program 80 24 "$KOVA"
e2e_wait_for "Amplíe la ventana a 80 x 25 como mínimo"
e2e_tmux resize-window -t main -x 80 -y 25
e2e_wait_for "K   O   V   A"
e2e_wait_row 8 "$TITLE_ROW"
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu after a start in 80 x 24"
e2e_pass "a start in 80 x 24, then 80 x 25: the title and the menu"

echo "terminal e2e: all passed"
