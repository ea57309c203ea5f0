#!/usr/bin/env bash
# The score as a player sees it, in an 80 x 25 tmux window: `kova --marcador`, NUMEROS. The
# dealt cross is read off the screen and solved by kova-solve; two moves that cancel out and
# then kova-solve's moves solve it, and the panel shows the moves, the time, the optimum
# (kova-solve's count) with the two extra moves, and the best results, from the game's line
# in the history of the state folder. A second game with 1.3.0's results damaged sets them
# aside with a notice.
# The tables are built the first time, in a cache of the test's own (a few seconds).
# Usage: score_e2e.sh PATH-TO-KOVA (kova-solve beside it)
set -u
KOVA=$(realpath "${1:?usage: score_e2e.sh PATH-TO-KOVA}")
SOLVE="$(dirname "$KOVA")/kova-solve"
source "$(dirname "$0")/lib.sh"
e2e_setup score
cd "$E2E_DIR"
[ -x "$SOLVE" ] || e2e_fail "no kova-solve beside $KOVA"

state="$E2E_DIR/state"
scores="$state/kova/marcador.txt"
history="$state/kova/historial.csv"
launcher="$E2E_DIR/kova-marcador"
printf '#!/bin/sh\nexec "%s" --marcador --no-title\n' "$KOVA" >"$launcher"
chmod +x "$launcher"
e2e_start_program 80 25 "$launcher" XDG_CACHE_HOME="$E2E_DIR/cache" XDG_STATE_HOME="$state"

# Plays one NUMEROS game from the menu to the banner; sets OPTIMUM to kova-solve's count.
solve_a_deal() {
    e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
    e2e_keys Enter
    e2e_wait_row_has 2 "movimientos 0"
    e2e_row_has 3 "tiempo 0:0" || e2e_fail "no time on row 3"
    DEAL_CODE=$(e2e_row 4 | grep -oE 'partida [2-9A-Z]{4}-[2-9A-Z]{4}' | sed 's/partida //')
    [ -n "$DEAL_CODE" ] || e2e_fail "no deal code on row 4"
    local operator
    operator=$(e2e_board_picture | XDG_CACHE_HOME="$E2E_DIR/cache" "$SOLVE" --grid - 2>/dev/null | tail -n 1) ||
        e2e_fail "kova-solve could not read the dealt cross: $(e2e_board_picture)"
    OPTIMUM=$(wc -w <<<"$operator")
    # The code on the panel names the deal on the board: kova-solve solves it the same.
    [ "$(XDG_CACHE_HOME="$E2E_DIR/cache" "$SOLVE" --partida "$DEAL_CODE" 2>/dev/null | tail -n 1 | wc -w)" = "$OPTIMUM" ] ||
        e2e_fail "kova-solve --partida $DEAL_CODE does not solve the deal in $OPTIMUM moves"
    [ "$OPTIMUM" -ge 1 ] && [ "$OPTIMUM" -le 44 ] || e2e_fail "kova-solve gives $OPTIMUM moves"
    # The clock goes on by itself (kova-solve may have taken a while to build its tables).
    e2e_wait_match 'tiempo ([0-9]+:[0-9][1-9]|[0-9]+:[1-9][0-9]|[1-9][0-9]*:[0-9][0-9])'
    e2e_keys Left Right
    e2e_wait_row_has 2 "movimientos 2"
    # shellcheck disable=SC2086
    e2e_play_moves $operator
    e2e_wait_for "R E S U E L T O"
    e2e_wait_row_has 2 "movimientos $((OPTIMUM + 2))"
    E2E_TIMEOUT=120 e2e_wait_match "mínimo $OPTIMUM \(\+2\)"
}

solve_a_deal
e2e_row_has 20 "Pulsa" && e2e_row_has 21 "R E T U R N" || e2e_fail "the banner is not whole"
e2e_row_has 24 "resueltas 1" || e2e_fail "the games solved are not on row 24"
milliseconds=$(sed -n "s/^[-0-9T:]*Z,NUMEROS,$DEAL_CODE,azar,$OPTIMUM,$((OPTIMUM + 2)),\([0-9]*\),0,si\r\$/\1/p" "$history")
[ -n "$milliseconds" ] || e2e_fail "the history: $(cat "$history" 2>&1)"
seconds=$((milliseconds / 1000))
[ ! -e "$scores" ] || e2e_fail "marcador.txt was written"
e2e_row_has 23 "mejor +2, $(printf '%d:%02d' $((seconds / 60)) $((seconds % 60)))" || e2e_fail "row 23 does not give the best results +2 and $seconds s"
e2e_expect_bells 0
e2e_pass "NUMEROS solved in kova-solve's $OPTIMUM moves and two more: the panel and the kept results say so"

# 1.3.0's results damaged: set aside, with a notice; the history counts on.
printf 'kova-marcador 1\nNUMEROS many\n' >"$scores"
e2e_keys Enter
solve_a_deal
e2e_row_has 24 "resueltas 2" || e2e_fail "the history's two games are not counted"
e2e_row_has 25 "apartado en marcador.txt.bad" || e2e_fail "no notice on row 25"
grep -q '^NUMEROS many$' "$scores.bad" || e2e_fail "the damaged file was not set aside whole"
[ ! -e "$scores" ] || e2e_fail "marcador.txt was written again"
e2e_pass "1.3.0's damaged results are set aside with a notice"

e2e_keys Enter
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
