#!/usr/bin/env bash
# The review of a solve as a player sees it, in an 80 x 25 tmux window: `kova --marcador
# --partida CODE`, a COLORES deal that kova-solve solves, played with a detour (a move and
# its undoing after the first). R on the banner opens the review: its marks fall exactly on
# the moves after which kova-solve finds the cross no closer than before them, the cursor's
# distance is kova-solve's after every move, and the totals are the moves made and
# kova-solve's optimum. `kova --repaso CODE MOVES` shows the same review (without the time);
# faulty moves are refused with status 2. B steps back to the last position on an optimal
# line, from which kova-solve's moves solve the deal, and beeps when the board is on one.
# The tables are built the first time, in a cache of the test's own (a few seconds).
# Usage: review_e2e.sh PATH-TO-KOVA (kova-solve beside it)
set -u
KOVA=$(realpath "${1:?usage: review_e2e.sh PATH-TO-KOVA}")
SOLVE="$(dirname "$KOVA")/kova-solve"
source "$(dirname "$0")/lib.sh"
e2e_setup review
cd "$E2E_DIR"
[ -x "$SOLVE" ] || e2e_fail "no kova-solve beside $KOVA"
export XDG_CACHE_HOME="$E2E_DIR/cache"
export LANG=C.UTF-8

solve() { "$SOLVE" "$@" 2>/dev/null; }
# The reverse of a move, and of a line of moves.
reverse_move() { case "$1" in x-) echo x+ ;; x+) echo x- ;; y+) echo y- ;; y-) echo y+ ;; esac; }
reverse_line() {
    local out="" move
    for move in "$@"; do out="$(reverse_move "$move") $out"; done
    echo $out
}
key_of() { case "$1" in x-) echo Left ;; x+) echo Right ;; y+) echo Up ;; y-) echo Down ;; esac; }
play_moves() {
    local move
    for move in "$@"; do e2e_keys "$(key_of "$move")"; done
}

# A COLORES deal some moves from the ordered cross, and kova-solve's shortest solve of it.
CODE=$(solve --colours --code x+ y+ x- y- x- y+ x+ y- x+ y-) || e2e_fail "kova-solve --code failed"
read -r -a OPTIMAL <<<"$(solve --deal "$CODE" | tail -n 1)"
OPTIMUM=${#OPTIMAL[@]}
[ "$OPTIMUM" -ge 3 ] || e2e_fail "kova-solve solves $CODE in $OPTIMUM moves"
# From the ordered cross, the deal is the reverse of its solve.
read -r -a TO_DEAL <<<"$(reverse_line "${OPTIMAL[@]}")"

# The arms' offsets after the deal and the first optimal move, for a detour that is allowed.
x=1 y=1
for move in "${TO_DEAL[@]}" "${OPTIMAL[0]}"; do
    case "$move" in x-) x=$((x - 1)) ;; x+) x=$((x + 1)) ;; y+) y=$((y - 1)) ;; y-) y=$((y + 1)) ;; esac
done
if [ "$x" -lt 2 ]; then DETOUR=x+; else DETOUR=x-; fi
PLAYED=("${OPTIMAL[0]}" "$DETOUR" "$(reverse_move "$DETOUR")" "${OPTIMAL[@]:1}")
MOVES=${#PLAYED[@]}

# kova-solve's distance after each prefix of the moves played (0: the deal).
DIST=()
for ((k = 0; k <= MOVES; k++)); do
    DIST[k]=$(solve --colours "${TO_DEAL[@]}" "${PLAYED[@]:0:k}" | tail -n 1 | wc -w)
done
[ "${DIST[0]}" = "$OPTIMUM" ] && [ "${DIST[MOVES]}" = 0 ] || e2e_fail "distances ${DIST[*]} for a deal of $OPTIMUM"
MARKED=()
for ((k = 1; k <= MOVES; k++)); do [ "${DIST[k]}" -ge "${DIST[k - 1]}" ] && MARKED+=("$k"); done
[ "${#MARKED[@]}" -ge 1 ] || e2e_fail "the detour brought the cross closer: ${DIST[*]}"

# The chart's column of move k: from column 7, up to three columns a move; its middle one.
WIDTH=$((50 / (MOVES + 1)))
[ "$WIDTH" -gt 3 ] && WIDTH=3
middle() { echo $((7 + WIDTH * $1 + WIDTH / 2)); }
cell() { local line; line=$(e2e_row "$1"); echo "${line:$(($2 - 1)):1}"; }

# The review on screen: its totals row once every distance is known.
wait_review() {
    e2e_wait_row_has 3 "repaso"
    e2e_wait_row_has 24 "no acercan ${#MARKED[@]}"
}
check_review() {
    local k expected
    e2e_row_has 24 "movimientos $MOVES   mínimo $OPTIMUM (+$((MOVES - OPTIMUM)))   no acercan ${#MARKED[@]}" ||
        e2e_fail "the totals: $(e2e_row 24)"
    e2e_row_has 4 "COLORES $CODE" || e2e_fail "the deal: $(e2e_row 4)"
    for ((k = 1; k <= MOVES; k++)); do
        expected=" "
        [[ " ${MARKED[*]} " == *" $k "* ]] && expected="▲"
        [ "$(cell 19 "$(middle "$k")")" = "$expected" ] || e2e_fail "move $k: \"$(cell 19 "$(middle "$k")")\" under it, not \"$expected\" (distances ${DIST[*]})"
    done
}

launcher="$E2E_DIR/kova-launch"
launch() {
    { printf '#!/bin/sh\nexec "%s" --no-title' "$KOVA"; printf ' %q' "$@"; printf '\n'; } >"$launcher"
    chmod +x "$launcher"
    e2e_start_program 80 25 "$launcher" XDG_CACHE_HOME="$XDG_CACHE_HOME"
}

# --- the solve with its detour, reviewed ----------------------------------------------------
launch --marcador --partida "$CODE"
e2e_wait_row_has 2 "movimientos 0"
play_moves "${PLAYED[@]}"
e2e_wait_for "R E S U E L T O"
E2E_TIMEOUT=120 e2e_wait_row_has 22 "mínimo $OPTIMUM (+2)"
e2e_row_has 10 "Repaso" || e2e_fail "no R on the banner's row 10"
e2e_keys r
wait_review
check_review
e2e_row_has 24 "tiempo " || e2e_fail "no time in the totals"
# The cursor through every move: its distance is kova-solve's, and it says whether it
# brought the cross closer.
for ((k = 1; k <= MOVES; k++)); do
    e2e_keys Right
    e2e_wait_row_has 14 "movimiento $k/$MOVES"
    e2e_row_has 15 "faltan ${DIST[k]}" || e2e_fail "move $k: $(e2e_row 15), kova-solve gives ${DIST[k]}"
    if [[ " ${MARKED[*]} " == *" $k "* ]]; then e2e_row_has 16 "no acerca"; else e2e_row_has 16 " acerca"; fi ||
        e2e_fail "move $k: $(e2e_row 16)"
done
# O plays the optimal line: after its last step the small cross is the ordered one.
for ((k = 0; k <= OPTIMUM; k++)); do e2e_keys o; done
e2e_wait_row_has 14 "óptimo, $OPTIMUM de $OPTIMUM"
e2e_row_has 15 "faltan 0" || e2e_fail "the optimal line ends at $(e2e_row 15)"
e2e_keys o
e2e_wait_row_has 14 "movimiento $MOVES/$MOVES"
e2e_keys Home  # no key of the review: nothing
e2e_expect_bells 0
e2e_keys Right
e2e_expect_bells 1
e2e_keys Left
for ((k = 1; k < MOVES; k++)); do e2e_keys Left; done
e2e_wait_row_has 14 "antes de mover"
REVIEWED=$(e2e_capture | head -n 23)
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
e2e_pass "a COLORES solve with a detour of $MOVES moves reviewed: the marks on moves ${MARKED[*]}, kova-solve's distances and optimum $OPTIMUM"

# --- the same review from the command line ----------------------------------------------
launch --repaso "$CODE" "${PLAYED[*]}"
wait_review
check_review
e2e_row_has 24 "tiempo" && e2e_fail "a time in the review of a link: $(e2e_row 24)"
[ "$(e2e_capture | head -n 23)" = "$REVIEWED" ] ||
    e2e_fail "--repaso shows another review: $(diff <(echo "$REVIEWED") <(e2e_capture | head -n 23))"
e2e_keys Enter
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu after --repaso"
e2e_pass "kova --repaso $CODE \"${PLAYED[*]}\" shows the same review"

# --- faulty moves: refused with status 2 -----------------------------------------------------
for moves in "${OPTIMAL[*]:0:5}" "$DETOUR $DETOUR $DETOUR" "${PLAYED[*]} z+"; do
    status=0
    "$KOVA" --repaso "$CODE" "$moves" >out.txt 2>err.txt || status=$?
    [ "$status" = 2 ] && [ ! -s out.txt ] && grep -q "^kova: " err.txt || e2e_fail "--repaso $CODE \"$moves\": status $status, $(cat err.txt)"
done
grep -q "no resuelven la partida $CODE\|movimiento" err.txt || e2e_fail "unclear: $(cat err.txt)"
e2e_pass "moves that do not solve the deal, or cannot be made, are refused with status 2"

# --- B: back to the last position on an optimal line ------------------------------------------
# The latest prefix of the moves played that is on an optimal line: each of its entries k is
# the optimum less k from the goal.
good=0
for ((k = 1; k <= 3; k++)); do [ "${DIST[k]}" = $((OPTIMUM - k)) ] && [ "$good" = $((k - 1)) ] && good=$k; done
# kova-solve's way from there: the reverse of its shortest way to it from the ordered cross.
read -r -a REST <<<"$(reverse_line $(solve --colours "${TO_DEAL[@]}" "${PLAYED[@]:0:good}" | tail -n 1))"
[ "${#REST[@]}" = $((OPTIMUM - good)) ] || e2e_fail "entry $good lies ${#REST[@]} from the goal"
launch --marcador --partida "$CODE"
e2e_wait_row_has 2 "movimientos 0"
e2e_row_has 17 "Buen camino" || e2e_fail "no B on row 17"
play_moves "${PLAYED[@]:0:3}"
e2e_wait_row_has 2 "movimientos 3"
e2e_reset_bells
e2e_keys b
play_moves "${REST[@]}"
e2e_wait_for "R E S U E L T O"
e2e_row_has 2 "movimientos $((3 + OPTIMUM - good))" || e2e_fail "B stepped to another place: $(e2e_row 2)"
e2e_expect_bells 0
e2e_keys Enter
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
# The same deal again, from its code: after an optimal move the board is on the line.
launch --marcador --partida "$CODE"
e2e_wait_row_has 2 "movimientos 0"
play_moves "${OPTIMAL[0]}"
e2e_wait_row_has 2 "movimientos 1"
e2e_keys b
e2e_expect_bells 1
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
e2e_pass "B steps back to entry $good, on the optimal line, and beeps on it"
