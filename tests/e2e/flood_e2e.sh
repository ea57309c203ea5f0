#!/usr/bin/env bash
# Floods of input: a paste of 4 MB into the comment prompt is cut to what the prompt takes
# and the next key is answered; 1.4 MB typed during the title neither keeps the menu away
# nor grows the program. How soon they are answered is bench/responsiveness.sh's to measure.
# Usage: flood_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: flood_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup flood
work="$E2E_DIR/work"
mkdir "$work" && cd "$work" || e2e_fail "no working directory"

# The pane gets BYTES of x from a tmux buffer, bracketed as a paste or not.
flood() {
    head -c "$1" /dev/zero | tr '\0' x >"$E2E_DIR/flood"
    e2e_tmux load-buffer -b flood "$E2E_DIR/flood"
    e2e_tmux paste-buffer ${2:+-p} -d -b flood -t main
}
peak_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

# --- 4 MB pasted into the comment prompt ---------------------------------------------------
e2e_start_program 80 25 "$KOVA"
e2e_open_study
e2e_keys g
e2e_wait_for 'Operador: _'
pasted=$EPOCHREALTIME
flood 4000000 bracketed
# Enter, again and again, until the prompt takes it: a key typed while the paste is still
# being read comes after it; the Enters after the first go to the study, which ignores them.
prompt_took_enter() { e2e_screen_lacks 'Operador:' || { e2e_keys Enter; false; }; }
e2e_until "the prompt to take Enter after a 4 MB paste" prompt_took_enter
answered_ms=$(e2e_ms_between "$pasted" "$EPOCHREALTIME")
grep -aq "^Operador:$(printf 'x%.0s' $(seq 25))"$'\r$' kova.txt || e2e_fail "the comment is not the paste's first 25 characters"
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc after the 4 MB paste"
e2e_pass "4 MB pasted into the prompt: Enter answered $answered_ms ms after the paste began"

# --- 1.4 MB typed during the title ---------------------------------------------------------
title_drawn() { [ -n "$(e2e_capture | tr -d ' \n')" ]; }
title_run() {
    e2e_start_program 80 25 "$KOVA"
    local started=$EPOCHREALTIME
    e2e_until "the title's first frame" title_drawn
    [ "$1" -gt 0 ] && flood "$1"
    e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
    menu_ms=$(e2e_ms_between "$started" "$EPOCHREALTIME")
    peak=$(peak_kib "$(e2e_program_pid)")
    e2e_keys Escape
    e2e_expect_exit 0 "Esc at the menu"
}
title_run 0
quiet_ms=$menu_ms quiet_peak=$peak
title_run 1400000
[ "$peak" -lt $((quiet_peak + 8192)) ] ||
    e2e_fail "1.4 MB of keys during the title took the program from $quiet_peak KiB to $peak KiB"
e2e_pass "1.4 MB typed during the title: menu after $menu_ms ms ($quiet_ms ms without), peak $peak KiB ($quiet_peak KiB without)"
