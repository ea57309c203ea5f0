#!/usr/bin/env bash
# The history of games as a player meets it, with `kova --marcador` in an 80 x 25 tmux window:
# the day's deal solved (read off the screen, solved by kova-solve) with a detour of two moves
# writes its line in historial.csv; the banner shows the streak, C the result to share on row
# 25, copied to the clipboard by OSC 52 (tmux takes it into its buffer); a game left with Esc
# writes its unsolved line; a game kept by SIGTERM writes none until it is taken up and ends,
# with its origin and hint; two programs solving at once both keep theirs; --estadisticas
# (and its json) gives the same figures, and those of a hand-made history.
# Usage: history_e2e.sh PATH-TO-KOVA (kova-solve beside it)
set -u
KOVA=$(realpath "${1:?usage: history_e2e.sh PATH-TO-KOVA}")
SOLVE="$(dirname "$KOVA")/kova-solve"
FIXTURE="$(cd "$(dirname "$0")/.." && pwd)/saved/fixtures/historial.csv"
source "$(dirname "$0")/lib.sh"
e2e_setup history
cd "$E2E_DIR"
[ -x "$SOLVE" ] || e2e_fail "no kova-solve beside $KOVA"
export XDG_CACHE_HOME="$E2E_DIR/cache"
history="$XDG_STATE_HOME/kova/historial.csv"
today=$(date -u +%F)

# start_kova ARGS...: the game with these arguments in window "main", its clipboard tmux's.
start_kova() {
    e2e_start_program 80 25 "$(e2e_kova_launcher "$@")" XDG_CACHE_HOME="$XDG_CACHE_HOME"
    e2e_tmux set-option -g set-clipboard on
}

# The lines of the history after its header, without their CR.
history_lines() { tail -n +2 "$history" | tr -d '\r'; }

# --- the day's deal, solved with a detour ---------------------------------------------------
start_kova --marcador --no-title --partida hoy
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Enter
e2e_wait_row_has 2 "movimientos 0"
code=$(e2e_row 4 | grep -oE '[2-9A-Z]{4}-[2-9A-Z]{4}')
operator=$(e2e_board_picture | "$SOLVE" --grid - 2>/dev/null | tail -n 1)
optimum=$(wc -w <<<"$operator")
[ "$optimum" -ge 1 ] || e2e_fail "kova-solve could not solve the day's deal: $(e2e_board_picture)"
e2e_keys Left Right
e2e_wait_row_has 2 "movimientos 2"
# shellcheck disable=SC2086
e2e_play_moves $operator
e2e_wait_for "R E S U E L T O"
E2E_TIMEOUT=120 e2e_wait_row_has 24 "racha 1, máx. 1"
e2e_row_has 22 "mínimo $optimum (+2)" || e2e_fail "row 22: $(e2e_row 22)"
line=$(history_lines)
[[ $line =~ ^${today}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z,NUMEROS,$code,dia,$optimum,$((optimum + 2)),([0-9]+),0,si$ ]] ||
    e2e_fail "the history: $(cat -A "$history")"
seconds=$((BASH_REMATCH[1] / 1000))
[ "$(head -n 1 "$history")" = $'fecha,juego,partida,origen,minimo,movimientos,tiempo_ms,pistas,resuelta\r' ] ||
    e2e_fail "the header: $(head -n 1 "$history" | cat -A)"
e2e_pass "the day's deal solved: its line in the history, the streak beside the banner"

# C, black then grey on row 11, shares the result: on row 25, and in the clipboard.
e2e_row_has 11 "Compartir" || e2e_fail "no hot key C on row 11"
cells=$(e2e_cells)
[ "$(awk -F'\t' '$1 == 11 && $2 == 60 { print $3 "/" $6 }' <<<"$cells")" = 16/C ] &&
    [ "$(awk -F'\t' '$1 == 11 && $2 == 61 { print $3 "/" $6 }' <<<"$cells")" = 248/o ] ||
    e2e_fail "the hot key C is not black and grey: $(grep -P '^11\t6[01]\t' <<<"$cells")"
e2e_keys c
shared="Kova $today NUMEROS: $((optimum + 2)) movimientos, mínimo $optimum (+2), $(printf '%d:%02d' $((seconds / 60)) $((seconds % 60))), racha 1"
e2e_wait_row_has 25 "$shared"
e2e_until "the result in tmux's buffer" test "$(e2e_tmux show-buffer 2>/dev/null)" = "$shared"
e2e_expect_bells 0
e2e_pass "C shows the result to share on row 25 and copies it: $shared"

# A game left with Esc after a move; then one kept by SIGTERM after a hint and a move.
e2e_keys Enter
e2e_wait_gone "movimientos"
e2e_keys Enter
e2e_wait_row_has 2 "movimientos 0"
e2e_keys Left
e2e_wait_row_has 2 "movimientos 1"
e2e_keys Escape
e2e_wait_gone "movimientos"
[[ $(history_lines | sed -n 2p) =~ ^${today}T.*Z,NUMEROS,$code,dia,($optimum)?,1,[0-9]+,0,no$ ]] ||
    e2e_fail "no line for the game left: $(cat "$history")"
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"

start_kova --marcador --pistas --no-title --partida hoy
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
e2e_keys Enter
e2e_wait_row_has 2 "movimientos 0"
e2e_keys p
E2E_TIMEOUT=120 e2e_wait_match 'faltan +[0-9]+'
e2e_keys Left
e2e_wait_row_has 2 "movimientos 1"
kill -TERM "$(e2e_program_pid)"
e2e_expect_exit 143 "SIGTERM"
[ "$(history_lines | wc -l)" = 2 ] || e2e_fail "a kept game wrote its line: $(cat "$history")"
start_kova --marcador --no-title
e2e_wait_row_has 2 "movimientos 1"
e2e_keys Right
e2e_wait_row_has 2 "movimientos 2"
e2e_keys Escape
e2e_wait_gone "movimientos"
[[ $(history_lines | sed -n 3p) =~ ^${today}T.*Z,NUMEROS,$code,dia,($optimum)?,2,[0-9]+,1,no$ ]] ||
    e2e_fail "the kept game's line: $(cat "$history")"
e2e_keys Escape
e2e_expect_exit 0 "Esc in the menu"
e2e_pass "a game left with Esc writes its line; one kept by a signal, when it ends, with its origin and hint"

# --- two programs solving at once -------------------------------------------------------------
one_move=$("$SOLVE" --codigo x- 2>/dev/null | grep -oE '[2-9A-Z]{4}-[2-9A-Z]{4}' | head -n 1)
[ -n "$one_move" ] || e2e_fail "kova-solve gave no code"
start_kova --marcador --no-title --partida "$one_move"
# A second program below the first, each in 80 x 25.
e2e_tmux resize-window -t main -x 80 -y 51
e2e_tmux split-window -t main -v -l 25 "env LANG=C.UTF-8 XDG_STATE_HOME=$XDG_STATE_HOME XDG_CACHE_HOME=$XDG_CACHE_HOME $E2E_DIR/kova-launcher; sleep 600"
e2e_tmux select-pane -t main.0
e2e_wait_row_has 2 "movimientos 0"
e2e_until "the second program's deal" sh -c "tmux -u -L $E2E_SOCKET capture-pane -p -t main.1 | grep -q 'movimientos 0'"
e2e_tmux set-window-option -t main synchronize-panes on
e2e_keys Right
e2e_wait_for "R E S U E L T O"
e2e_until "both lines" sh -c "[ \$(grep -c ',$one_move,codigo,1,1,[0-9]*,0,si' '$history') = 2 ]"
e2e_tmux set-window-option -t main synchronize-panes off
errors=$("$KOVA" --estadisticas csv 2>&1 >/dev/null)
[ -z "$errors" ] || e2e_fail "a line torn: $errors"
[ "$(grep -c '^fecha' "$history")" = 1 ] || e2e_fail "more than one header: $(cat "$history")"
e2e_pass "two programs solving at once keep both lines, whole"

# --- the statistics, of this history and of a hand-made one -----------------------------------
json=$("$KOVA" --estadisticas json) || e2e_fail "--estadisticas json failed"
grep -qF '"dia": {"jugadas": 3, "resueltas": 1, "exceso_medio": 2, "exceso_mejor": 2,' <<<"$json" &&
    grep -qF '"racha": 1, "racha_mayor": 1}' <<<"$json" &&
    grep -qF '"codigo": {"jugadas": 2, "resueltas": 2, "exceso_medio": 0,' <<<"$json" ||
    e2e_fail "the statistics of this history: $json"
table=$("$KOVA" --estadisticas)
grep -qE '^racha +- +1$' <<<"$table" || e2e_fail "the table: $table"

mkdir -p "$E2E_DIR/fixture/kova"
cp "$FIXTURE" "$E2E_DIR/fixture/kova/historial.csv"
status=0
json=$(XDG_STATE_HOME="$E2E_DIR/fixture" "$KOVA" --statistics json 2>"$E2E_DIR/errors") || status=$?
[ "$status" = 0 ] || e2e_fail "--statistics json: status $status"
[ "$(cat "$E2E_DIR/errors")" = "kova: 2 líneas del historial están dañadas y no cuentan (la primera, la 24)" ] ||
    e2e_fail "standard error: $(cat "$E2E_DIR/errors")"
grep -qF '"azar": {"jugadas": 14, "resueltas": 13, "exceso_medio": 3.08, "exceso_mejor": 0, "tiempo_mejor_ms": 45500, "media5_ms": 76300, "media12_ms": 75680, "media5_exceso": 2.67, "media12_exceso": 2.7, "racha": null, "racha_mayor": null}' <<<"$json" &&
    grep -qE '"dia": \{"jugadas": 11, "resueltas": 10, .*"media5_ms": 64000, .*"racha_mayor": 4\}' <<<"$json" ||
    e2e_fail "the hand-made history's figures: $json"
english=$(XDG_STATE_HOME="$E2E_DIR/fixture" "$KOVA" --statistics --language en 2>&1)
grep -qE '^average of 5, time +1:16\.3 +- +- +1:04\.0$' <<<"$english" &&
    grep -qF 'kova: 2 lines of the history are damaged and do not count (the first, line 24)' <<<"$english" ||
    e2e_fail "the English table: $english"
e2e_pass "--estadisticas and its json give the figures worked out by hand, in both languages"
