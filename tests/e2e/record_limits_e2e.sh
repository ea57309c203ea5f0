#!/usr/bin/env bash
# ESTUDIO's G under a file size limit, as `ulimit -f` sets it: the save that would pass the
# limit shows the save-failure notice, leaves kova.txt byte for byte as it was, and the game
# goes on and ends normally (the limit's signal must not end it).
# Usage: record_limits_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: record_limits_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup record-limits
work="$E2E_DIR/work"
mkdir "$work" && cd "$work" || e2e_fail "no working directory"

# 4,000 bytes of earlier lines, under a limit of 4,096: a record (some 700 bytes) would
# pass it part way through.
for _ in $(seq 100); do printf '%037d\r\n' 0; done >kova.txt
[ "$(stat -c %s kova.txt)" = 3900 ] || e2e_fail "fixture size"
printf '%098d\r\n' 0 >>kova.txt
cp kova.txt "$E2E_DIR/before.txt"
limited="$E2E_DIR/limited.sh"
printf '#!/bin/bash\nulimit -f 4\nexec %q\n' "$KOVA" >"$limited"
chmod +x "$limited"

e2e_start_program 80 25 "$limited"
e2e_open_study
e2e_keys Right
e2e_wait_for ' 1    x+'
e2e_keys g
e2e_wait_for 'Operador: _'
e2e_keys Enter
e2e_wait_for 'No se pudo guardar KOVA.TXT'
cmp "$E2E_DIR/before.txt" kova.txt || e2e_fail "kova.txt changed by the failed save"
e2e_pass "G past the file size limit: the notice, kova.txt as it was"

e2e_keys Up
e2e_wait_for ' 2    y+'
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu after the failed save"
e2e_pass "the game goes on after the failed save and ends with status 0"
