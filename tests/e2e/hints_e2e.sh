#!/usr/bin/env bash
# Optimal hints as a player uses them, in an 80 x 25 tmux window: `kova --pistas`, NUMEROS,
# then P and the key it names, over and over, until the solved banner. The count of moves
# left goes down by one each time, and no bell rings on the way.
# The tables are built the first time, in a cache of the test's own (a few seconds).
# Usage: hints_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: hints_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
e2e_setup hints
cd "$E2E_DIR"

launcher="$E2E_DIR/kova-pistas"
printf '#!/bin/sh\nexec "%s" --pistas --no-title\n' "$KOVA" >"$launcher"
chmod +x "$launcher"
e2e_start_program 80 25 "$launcher" XDG_CACHE_HOME="$E2E_DIR/cache"

e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Enter
e2e_wait_for "Pista"
e2e_row_has 16 "Pista" || e2e_fail "the hot key P is not on row 16"

# The hint of the position on screen: "faltan N" on row 10, "tecla <arrow>" on row 11.
hint_count() { e2e_row 10 | grep -oE 'faltan [0-9]+' | awk '{print $2}'; }
hint_arrow() { e2e_row 11 | grep -oE 'tecla .' | sed 's/tecla //'; }

e2e_keys p
E2E_TIMEOUT=120 e2e_wait_match 'faltan [0-9]+'
previous=$(hint_count)
first=$previous
[ "$previous" -ge 1 ] && [ "$previous" -le 44 ] || e2e_fail "a dealt cross $previous moves from the goal"
moves=0
while [ "$previous" -gt 0 ]; do
    case "$(hint_arrow)" in
        "←") key=Left ;;
        "→") key=Right ;;
        "↑") key=Up ;;
        "↓") key=Down ;;
        *) e2e_fail "no arrow key named with $previous moves left" ;;
    esac
    e2e_keys "$key"
    moves=$((moves + 1))
    if [ "$previous" -eq 1 ]; then break; fi
    e2e_wait_gone "faltan $previous"
    e2e_keys p
    e2e_wait_for "faltan $((previous - 1))"
    previous=$((previous - 1))
done
e2e_wait_for "R E S U E L T O"
[ "$moves" -eq "$first" ] || e2e_fail "$moves moves for a promised $first"
e2e_expect_bells 0
e2e_pass "NUMEROS solved by the hints in the $first moves they promised, one fewer each time"

e2e_keys Enter
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
e2e_pass "Esc in the menu: status 0, terminal restored"
