#!/usr/bin/env bash
# Input under pressure: a held arrow key that every move refuses, then Esc Esc, ends the
# program (the bells waiting are dropped, not rung); Ctrl+C during a burst of bells ends it
# with at most the bell being rung, as SIGTERM and SIGHUP do in the title's pauses and among
# bells; a burst of keys reaches the comment prompt whole, Backspace, Enter and Esc among
# them; a paste into it is taken character by character after the keys typed ahead, and
# bracketed paste is on in the prompt only; a cut mouse report types nothing there, and the
# keys typed after a paste start without its end mark all reach the prompt, a bounded time
# later. How soon each of them is answered is bench/responsiveness.sh's to measure.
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
bells=$(e2e_bells)
e2e_wait_settled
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
e2e_expect_exit 130 "Ctrl+C during bells"
ended=$(e2e_ended_at)
e2e_wait_settled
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
        e2e_reset_bells
        e2e_literal "xxxxxxxx"
    fi
    pid=$(e2e_program_pid)
    sent=$EPOCHREALTIME
    kill -"$signal" "$pid"
    e2e_expect_exit "$status" "SIG$signal during the $state"
    exit_ms=$(e2e_ms_between "$sent" "$(e2e_ended_at)")
    if [ "$state" = bells ]; then
        e2e_wait_settled
        [ "$(e2e_bells)" -le 2 ] || e2e_fail "SIG$signal during bells: $(e2e_bells) bells rang"
    fi
    e2e_pass "SIG$signal during the $state: status $status within $exit_ms ms"
done

# --- bursts of keys into the comment prompt ----------------------------------------------
# Each burst is sent at once, as a fast typist or a terminal without bracketed paste gives
# it: every key is taken, in order, and the keys after the prompt's end go to the study.
start_study
e2e_keys g
e2e_wait_for 'Operador: _'
e2e_literal 'prueba ñandú'
e2e_keys Enter
e2e_wait_gone 'Operador:'
e2e_keys g
e2e_wait_for 'Operador: _'
e2e_literal 'abx'
e2e_keys BSpace
e2e_literal 'c'
e2e_keys Enter Right
e2e_wait_for ' 1    x+'
e2e_keys g
e2e_wait_for 'Operador: _'
e2e_literal 'no'
e2e_keys Escape
e2e_wait_gone 'Operador:'
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc after the bursts"
comments=$(grep -a '^Operador:' "$work/kova.txt" | tr -d '\r' | tr '\n' '|')
[ "$comments" = $'Operador:prueba \xA4and\xA3|Operador:abc|' ] ||
    e2e_fail "kova.txt's comments are \"$comments\", not the bursts typed"
rm -f "$work/kova.txt"
e2e_pass "bursts of keys: every key reached the prompt, Backspace, Enter and Esc among them"

# --- pasting into the comment prompt ------------------------------------------------------
start_study
e2e_tmux pipe-pane -t main -O "cat >>'$E2E_DIR/output'"
e2e_keys g
e2e_wait_for 'Operador: _'
e2e_literal "abc"  # typed ahead: taken whole
e2e_wait_for 'Operador: abc_'
paste() {
    e2e_tmux set-buffer -b clip -- "$1"
    e2e_tmux paste-buffer -p -b clip -t main
}
paste $'giro\r\naño'  # the line break is text, not Enter
e2e_wait_for 'Operador: abcgiroaño_'
paste 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'  # more than the prompt takes
e2e_wait_for 'Operador: abcgiroañoxxxxxxxxxxxxxxx'
e2e_screen_has 'Operador: abcgiroañoxxxxxxxxxxxxxxxx' && e2e_fail "the paste went past the prompt's limit"
e2e_keys C-z  # the shell gets the terminal without bracketed paste, the prompt gets it back
e2e_wait_stopped
e2e_resume
e2e_wait_for 'Operador: abcgiroañoxxxxxxxxxxxxxxx'
e2e_keys Enter
e2e_wait_gone 'Operador:'
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc after the paste"
grep -aq $'^Operador:abcgiro a\xA4o' "$work/kova.txt" 2>/dev/null && e2e_fail "the line break reached the record"
grep -aq $'^Operador:abcgiroa\xA4oxxxxxxxxxxxxxxx\r$' "$work/kova.txt" ||
    e2e_fail "kova.txt does not hold the pasted comment"
on=$(grep -ao $'\e\[?2004[hl]' "$E2E_DIR/output" | sed 's/.*\(.\)$/\1/' | tr -d '\n')
[ "$on" = "hlhl" ] || e2e_fail "bracketed paste not on during the prompt only (\"$on\")"
rm -f "$work/kova.txt"
e2e_pass "paste: taken as typed up to the limit after the keys typed ahead, line breaks dropped; bracketed paste on in the prompt only, off while suspended"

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
# A paste whose end mark never comes, then keys typed in a burst: once the paste is given
# up (its input quiet a while) each of them reaches the prompt, in order.
e2e_keys_hex 1b 5b 32 30 30 7e 61 62
e2e_wait_for 'Operador: zab_'
pasted_at=$EPOCHREALTIME
e2e_literal c
e2e_keys BSpace
e2e_literal d
e2e_keys Enter
e2e_wait_gone 'Operador:'
quiet_ms=$(e2e_ms_between "$pasted_at" "$EPOCHREALTIME")
grep -aq $'^Operador:zabd\r$' "$work/kova.txt" || e2e_fail "the keys typed after a paste without its end mark were not all taken"
# ... and Esc, then a key every 150 ms: the paste is given up within its bound however the
# keys keep coming; the Esc closes the prompt, the keys after it go to the study.
e2e_keys g
e2e_wait_for 'Operador: _'
e2e_keys_hex 1b 5b 32 30 30 7e
e2e_keys Escape
pasted_at=$EPOCHREALTIME
for _ in $(seq 60); do
    sleep 0.15  # a y straight after the Esc would be Alt+y
    e2e_screen_has 'Operador:' || break
    e2e_literal y
done
closed_ms=$(e2e_ms_between "$pasted_at" "$EPOCHREALTIME")
e2e_screen_has 'Operador:' && e2e_fail "keys every 150 ms held a paste without its end mark open"
e2e_screen_has 'MOV EJE' || e2e_fail "the keys after the Esc did not go to the study"
[ "$(grep -ac '^Operador:' "$work/kova.txt")" = 1 ] || e2e_fail "the cancelled prompt wrote a record"
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc after the broken input"
e2e_pass "a cut mouse report types nothing; after a paste without its end mark every key typed came through, after $quiet_ms ms (keys every 150 ms: $closed_ms ms)"

echo "input e2e: all passed"
