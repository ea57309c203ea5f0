#!/usr/bin/env bash
# Input under pressure: a held arrow key that every move refuses, then Esc Esc, ends the
# program at once (the bells waiting are dropped, not rung); Ctrl+C during a burst of bells
# ends it within 100 ms, as SIGTERM and SIGHUP do in the title's pauses and among bells; a
# paste into the comment prompt is taken character by character while keys typed ahead are
# still dropped, and bracketed paste is on in the prompt only; a cut mouse report types
# nothing there, and a paste without its end mark holds the keys for a bounded time only.
# Usage: input_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: input_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup input
work="$E2E_DIR/work"
mkdir "$work" && cd "$work" || e2e_fail "no working directory"

start_study() {
    e2e_start_program 80 25 "$KOVA"
    e2e_open_study
}

# --- a held key that every move refuses ----------------------------------------------------
start_study
e2e_keys Left
e2e_wait_for ' 1    x-'  # the horizontal arm is now at its end
e2e_reset_bells
held_from=$EPOCHREALTIME
for _ in $(seq 60); do  # some 30 repeats a second, as a held key gives
    e2e_keys Left
    sleep 0.03
done
held_ms=$(e2e_ms_between "$held_from" "$EPOCHREALTIME")
sent=$EPOCHREALTIME
e2e_keys Escape Escape
e2e_expect_exit 0 "Esc Esc after a held key"
exit_ms=$(e2e_ms_between "$sent" "$(e2e_ended_at)")
[ "$exit_ms" -lt 1000 ] || e2e_fail "Esc Esc after a held key: the program ended after $exit_ms ms"
bells=$(e2e_bells)
sleep 0.6
[ "$(e2e_bells)" = "$bells" ] || e2e_fail "bells rang after the program ended"
# Spaced 250 ms apart and at most three waiting: no more than the hold could ring.
[ "$bells" -le $((held_ms / 250 + 4)) ] || e2e_fail "$bells bells for a hold of $held_ms ms"
e2e_pass "held refused key, Esc Esc: ended $exit_ms ms later, $bells bells in $held_ms ms, none after"

# --- Ctrl+C during a burst of bells -------------------------------------------------------
e2e_start_program 80 25 "$KOVA"
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_reset_bells
e2e_literal "xxxxxxxx"  # eight refused keys: one bell now, three waiting, four dropped
sending=$EPOCHREALTIME
e2e_keys C-c
sent=$EPOCHREALTIME  # the key is in the terminal once tmux has answered
e2e_expect_exit 130 "Ctrl+C during bells"
ended=$(e2e_ended_at)
exit_ms=$(e2e_ms_between "$sent" "$ended")
[ "$exit_ms" -lt 100 ] || e2e_fail "Ctrl+C during bells: the program ended $exit_ms ms after the key"
sleep 0.6
[ "$(e2e_bells)" -le 2 ] || e2e_fail "Ctrl+C during bells: $(e2e_bells) bells rang"
e2e_pass "Ctrl+C during a burst of bells: status 130, $(e2e_ms_between "$sending" "$ended") ms after sending the key"

# --- SIGTERM and SIGHUP: during the title's pauses and during a burst of bells --------------
for case in TERM:143:title HUP:129:title TERM:143:bells HUP:129:bells; do
    IFS=: read -r signal status state <<<"$case"
    e2e_start_program 80 25 "$KOVA"
    if [ "$state" = title ]; then
        e2e_wait_match 'K ?O ?V ?A'
    else
        e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
        e2e_literal "xxxxxxxx"
    fi
    pid=$(e2e_program_pid)
    sent=$EPOCHREALTIME
    kill -"$signal" "$pid"
    e2e_expect_exit "$status" "SIG$signal during the $state"
    exit_ms=$(e2e_ms_between "$sent" "$(e2e_ended_at)")
    [ "$exit_ms" -lt 100 ] || e2e_fail "SIG$signal during the $state: the program ended after $exit_ms ms"
    e2e_pass "SIG$signal during the $state: status $status within $exit_ms ms"
done

# --- pasting into the comment prompt ------------------------------------------------------
start_study
e2e_tmux pipe-pane -t main -O "cat >>'$E2E_DIR/output'"
e2e_keys g
e2e_wait_for 'Operador: _'
e2e_literal "abc"  # typed ahead: only the first key is taken
e2e_wait_for 'Operador: a_'
sleep 0.3
e2e_screen_has 'Operador: a_' || e2e_fail "keys typed ahead were taken"
paste() {
    e2e_tmux set-buffer -b clip -- "$1"
    e2e_tmux paste-buffer -p -b clip -t main
}
paste $'giro\r\naño'  # the line break is text, not Enter
e2e_wait_for 'Operador: agiroaño_'
paste 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'  # more than the prompt takes
e2e_wait_for 'Operador: agiroañoxxxxxxxxxxxxxxxxx'
e2e_screen_has 'Operador: agiroañoxxxxxxxxxxxxxxxxxx' && e2e_fail "the paste went past the prompt's limit"
e2e_keys C-z  # the shell gets the terminal without bracketed paste, the prompt gets it back
e2e_wait_stopped
e2e_resume
e2e_wait_for 'Operador: agiroañoxxxxxxxxxxxxxxxxx'
e2e_keys Enter
e2e_wait_gone 'Operador:'
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc after the paste"
grep -aq $'^Operador:agiro a\xA4o' "$work/kova.txt" 2>/dev/null && e2e_fail "the line break reached the record"
grep -aq $'^Operador:agiroa\xA4oxxxxxxxxxxxxxxxxx\r$' "$work/kova.txt" ||
    e2e_fail "kova.txt does not hold the pasted comment"
on=$(grep -ao $'\e\[?2004[hl]' "$E2E_DIR/output" | sed 's/.*\(.\)$/\1/' | tr -d '\n')
[ "$on" = "hlhl" ] || e2e_fail "bracketed paste not on during the prompt only (\"$on\")"
e2e_pass "paste: taken as typed up to the limit, line breaks dropped, typed-ahead keys still dropped; bracketed paste on in the prompt only, off while suspended"

# --- broken input at the comment prompt --------------------------------------------------
start_study
e2e_keys g
e2e_wait_for 'Operador: _'
# A legacy mouse report cut short by the next one: both inert, no character typed.
e2e_keys_hex 1b 5b 4d 1b 5b 4d 20 21 21
e2e_literal z
e2e_wait_for 'Operador: z_'
e2e_screen_has 'Operador: z _' && e2e_fail "a cut mouse report typed into the prompt"
e2e_screen_has 'Operador: z!' && e2e_fail "a cut mouse report typed into the prompt"
# A paste whose end mark never comes, then Esc pressed every 150 ms: the paste is given up
# within its bound however the keys keep coming, and an Esc closes the prompt.
e2e_keys_hex 1b 5b 32 30 30 7e 61 62
e2e_wait_for 'Operador: zab_'
pasted_at=$EPOCHREALTIME
for _ in $(seq 60); do
    e2e_screen_has 'Operador:' || break
    e2e_keys Escape
    sleep 0.15
done
closed_ms=$(e2e_ms_between "$pasted_at" "$EPOCHREALTIME")
e2e_screen_has 'Operador:' && e2e_fail "Esc every 150 ms never left a paste without its end mark"
[ "$closed_ms" -lt 5000 ] || e2e_fail "the paste without an end mark held the keys for $closed_ms ms"
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc after the broken input"
e2e_pass "a cut mouse report types nothing; a paste without its end mark lets Esc through after $closed_ms ms"

echo "input e2e: all passed"
