#!/usr/bin/env bash
# Ctrl+C acts at once however many keys wait before it: 598 arrow keys and Ctrl+C sent to
# NUMEROS in one burst end the program with the game kept before the keys are played (the
# kept history holds far fewer than 598 moves), as SIGTERM would; the terminal is restored.
# Usage: queued_keys_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: queued_keys_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup queued-keys
cd "$E2E_DIR" || e2e_fail "no working directory"
kept="$XDG_STATE_HOME/kova/partida.txt"

e2e_start_program 80 25 "$(e2e_kova_launcher --no-title)"
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Enter
e2e_wait_for "Anterior"
# Fewer moves than the history holds (600), so that its count is every move played.
perl -e 'print "\e[C\e[D" x 299, "\x03"' >"$E2E_DIR/keys"
e2e_tmux load-buffer -b keys "$E2E_DIR/keys"
e2e_tmux paste-buffer -d -b keys -t main
e2e_expect_exit 130 "Ctrl+C behind 598 keys"
played=$(sed -n 's/^LAST:[0-9]*://p' "$kept")
[ -n "$played" ] || e2e_fail "no game kept"
[ "$played" -lt 100 ] || e2e_fail "Ctrl+C waited behind the keys: $played of the 598 moves were played first"
e2e_pass "Ctrl+C behind 598 keys: the game kept after $played of them, status 130, the terminal restored"
