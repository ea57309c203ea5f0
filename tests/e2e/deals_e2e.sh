#!/usr/bin/env bash
# Deals named on the command line, as a player and kova-solve meet them, in an 80 x 25 tmux
# window:
# - `kova --partida CODE` with the code kova-solve gives for a random position: that
#   position, at once; kova-solve's shortest solution of the code, typed, solves it;
# - `kova --partida hoy`, twice: the same NUMEROS deal both times, the one kova-solve gives;
# - `kova --distancia N` for a random N: the deal lies exactly N moves away by kova-solve;
# - a mistyped code: a message on standard error and status 2, the terminal untouched.
# kova-solve is the one built beside kova. Both share a table cache of the test's own.
# Usage: deals_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: deals_e2e.sh PATH-TO-KOVA}")
SOLVE="$(dirname "$KOVA")/kova-solve"
source "$(dirname "$0")/lib.sh"
e2e_setup deals
cd "$E2E_DIR"
export XDG_CACHE_HOME="$E2E_DIR/cache"

# The board on the screen as the six rows of a kova.txt picture (labels 01..12).
board_rows() {
    local screen row col line label text
    screen=$(e2e_capture)
    for row in 1 2 3 4 5 6; do
        line=$(sed -n "$((3 * row + 2))p" <<<"$screen")
        text=""
        for col in 1 2 3 4 5 6; do
            if [ "$row" = 3 ] || [ "$row" = 4 ] || [ "$col" = 3 ] || [ "$col" = 4 ]; then
                label=$(printf '%s' "${line:$((6 * col + 3)):2}" | tr -d ' ')
                [ -n "$label" ] && label=$(printf '%02d' "$label") || label="  "
                text+=" $label"
            fi
        done
        if [ "$row" = 3 ] || [ "$row" = 4 ]; then echo "#$text #"; else echo "#######$text #######"; fi
    done
}

# launcher NAME ARGS...: a script that starts kova with ARGS, for e2e_start_program.
launcher() {
    local name=$1
    shift
    printf '#!/bin/sh\nexec "%s"' "$KOVA" >"$E2E_DIR/$name"
    printf ' %q' "$@" >>"$E2E_DIR/$name"
    printf '\n' >>"$E2E_DIR/$name"
    chmod +x "$E2E_DIR/$name"
    echo "$E2E_DIR/$name"
}

key_of() {
    case "$1" in
        x-) echo Left ;;
        x+) echo Right ;;
        y+) echo Up ;;
        y-) echo Down ;;
    esac
}

# --- --partida CODE: the position of the code, solved by kova-solve's answer ---------------
moves=()
mapfile -t moves < <(for _ in $(seq 200); do echo x- x+ y+ y-; done | tr " " "\n" | shuf -n 200)
# Drop the moves that would push an arm past its end, as the game would refuse them.
x=1 y=1 played=()
for move in "${moves[@]}"; do
    case "$move" in
        x-) [ "$x" -gt 0 ] && x=$((x - 1)) && played+=("$move") ;;
        x+) [ "$x" -lt 2 ] && x=$((x + 1)) && played+=("$move") ;;
        y+) [ "$y" -gt 0 ] && y=$((y - 1)) && played+=("$move") ;;
        y-) [ "$y" -lt 2 ] && y=$((y + 1)) && played+=("$move") ;;
    esac
done
code=$("$SOLVE" --codigo "${played[@]}") || e2e_fail "kova-solve --codigo failed"
[[ "$code" =~ ^[2-9A-HJKMNPR-TV-Z]{4}-[2-9A-HJKMNPR-TV-Z]{4}$ ]] || e2e_fail "a code of the wrong shape: $code"
answer=$("$SOLVE" --partida "$code" 2>/dev/null) || e2e_fail "kova-solve --partida $code failed"
picture=$(sed -n 2,7p <<<"$answer")

e2e_start_program 80 25 "$(launcher partida --no-title --partida "${code,,}")"
e2e_wait_for "ordenar"
[ "$(board_rows)" = "$picture" ] || e2e_fail "the board of $code is not kova-solve's:
$(board_rows)
$picture"
solution=$(tail -n 1 <<<"$answer")
for move in $solution; do e2e_keys "$(key_of "$move")"; done
e2e_wait_for "R E S U E L T O"
e2e_expect_bells 0
e2e_pass "--partida $code (${#played[@]} moves played): kova-solve's position, solved by its $(wc -w <<<"$solution")-move answer"
e2e_keys Enter
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu after the deal"

# --- --partida hoy, twice: one deal, kova-solve's --------------------------------------------
today=()
for run in 1 2; do
    e2e_start_program 80 25 "$(launcher hoy --partida hoy --no-title)"
    e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
    e2e_keys Enter
    e2e_wait_for "ordenar"
    today+=("$(board_rows)")
    e2e_keys Escape
    e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
    e2e_keys Escape
    e2e_expect_exit 0 "the day's deal, run $run"
done
[ "${today[0]}" = "${today[1]}" ] || e2e_fail "two runs of --partida hoy dealt differently"
[ "${today[0]}" = "$("$SOLVE" --partida hoy 2>/dev/null | sed -n 2,7p)" ] || e2e_fail "the day's deal is not kova-solve's"
e2e_pass "--partida hoy: the same deal in two runs, and kova-solve's"

# --- --distancia N: exactly N moves away by kova-solve -------------------------------------
distance=$(shuf -i 1-44 -n 1)
e2e_start_program 80 25 "$(launcher distancia --distancia "$distance" --no-title)"
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Enter
e2e_wait_for "ordenar"
ordered=$("$SOLVE" --partida 3KPG-5X5X 2>/dev/null | sed -n 2,7p)
dealt() { ! e2e_screen_has "calculando" && [ "$(board_rows)" != "$ordered" ]; }
E2E_TIMEOUT=120 e2e_until "the deal at distance $distance" dealt
found=$(board_rows | "$SOLVE" --grid - 2>/dev/null | sed -n 's/^Movimientos hasta la posición ordenada: //p')
[ "$found" = "$distance" ] || e2e_fail "--distancia $distance dealt a position $found moves away"
e2e_pass "--distancia $distance: kova-solve agrees"
e2e_keys Escape
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu after a distance deal"

# --- a mistyped code -----------------------------------------------------------------------
alphabet=23456789ABCDEFGHJKMNPRSTVWXYZ
last=${code:8:1}
rest=${alphabet#*"$last"}
typo="${code:0:8}${rest:0:1}"
[ -n "${rest:0:1}" ] || typo="${code:0:8}2"
[ "$typo" != "$code" ] || e2e_fail "no typo made"
status=0
error=$("$KOVA" --partida "$typo" 2>&1 >/dev/null </dev/null) || status=$?
[ "$status" = 2 ] || e2e_fail "a mistyped code ended with status $status"
grep -q "no es válido" <<<"$error" || e2e_fail "a mistyped code's message: $error"
e2e_pass "a mistyped code ($typo for $code): status 2, \"$(head -n 1 <<<"$error")\""
