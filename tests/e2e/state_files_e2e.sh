#!/usr/bin/env bash
# The state files (partida.txt, marcador.txt) as a player meets them when something is odd
# about them: a game kept by 1.3.0 comes back with its score and is kept again in this
# version, moves and time and all; a claim left under the number of a running program that
# is no kova comes back; damaged games are set aside under numbered names; a symbolic link
# in partida.txt's place is replaced, never written through; what a killed keep left
# beside the files is gone at the next start; the folder is synced after the rename. Then,
# as a user whom file permissions hold (nobody, when the test runs as root): a game that
# cannot be read, or in a folder that takes no change, is left where it was and the menu
# says why, --nueva too; and with no HOME the message of a failed keep names the path.
# Usage: state_files_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: state_files_e2e.sh PATH-TO-KOVA}")
FIXTURES=$(realpath "$(dirname "$0")/../saved/fixtures")
source "$(dirname "$0")/lib.sh"
e2e_setup state-files
work="$E2E_DIR/work"
mkdir "$work" && cd "$work" || e2e_fail "no working directory"
state="$XDG_STATE_HOME/kova"
kept="$state/partida.txt"
mkdir -p "$state"

has_kept() { [ -s "$kept" ]; }

# start_kova ARGS...: the game with these arguments, in window "main".
start_kova() {
    e2e_start_program 80 25 "$(e2e_kova_launcher "$@")" XDG_CACHE_HOME="$E2E_DIR/cache"
}

# end_by_term: ends the program by SIGTERM once its screen has settled (that screen in
# KEPT_SCREEN); the game is kept.
end_by_term() {
    KEPT_SCREEN=$(e2e_settled)
    kill -TERM "$(e2e_program_pid)"
    e2e_expect_exit 143 "SIGTERM"
    has_kept || e2e_fail "the game was not kept"
}

# A field of the kept game: kept_field NAME prints its value.
kept_field() { sed -n "s/^$1:[0-9]*://p" "$kept"; }

# A study one move in, ended by SIGTERM: kept in partida.txt.
keep_a_study() {
    start_kova --no-title "$@"
    e2e_open_study
    e2e_keys Right
    e2e_wait_for ' 1    x+'
    end_by_term
}

leave_menu() {
    e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
    e2e_keys Escape
    e2e_expect_exit 0 "Esc in the menu"
}

# --- a game kept by 1.3.0, its score and all ------------------------------------------------
cp "$FIXTURES/partida-1.3.0.txt" "$kept"
start_kova --no-title --marcador
e2e_wait_row_has 2 "movimientos 5"
e2e_row_has 3 "tiempo 0:0" || e2e_fail "the time kept by 1.3.0 is not on row 3"
e2e_screen_has "COLORES" || e2e_fail "not the COLORES game kept"
[ ! -e "$kept" ] || e2e_fail "the game taken up is still kept"
end_by_term
# Its log, rebuilt from its history (five moves and a step back), is kept with it.
[ "$(kept_field VERSION)" = 3 ] && [ "$(kept_field MADE)" = 5 ] && [ "$(kept_field PLAYED)" -ge 5001 ] &&
    [ "$(kept_field LOG)" = "x-y+x+x-y-(y+)" ] &&
    tail -n 1 "$kept" | grep -qE '^CHECK:8:[0-9A-F]{8}$' || e2e_fail "kept again as: $(cat "$kept")"
played=$(kept_field PLAYED)
# Taken up and kept again at once without the score: its moves and time stay.
start_kova --no-title
e2e_wait_for "COLORES"
end_by_term
[ "$(kept_field MADE)" = 5 ] && [ "$(kept_field PLAYED)" -ge "$played" ] ||
    e2e_fail "moves and time lost when kept again without the score: $(cat "$kept")"
start_kova --no-title
e2e_wait_for "COLORES"
e2e_keys Escape
leave_menu
e2e_pass "a game kept by 1.3.0 comes back with its score, and is kept again whole in this version"

# --- a claim under the number of a running program that is no kova -------------------------
keep_a_study
mv "$kept" "$kept.taken-$$"
start_kova --no-title
e2e_until "the claimed game taken up" e2e_screen_is "$KEPT_SCREEN"
[ -z "$(ls -A "$state")" ] || e2e_fail "left in the state folder: $(ls -A "$state")"
e2e_keys Escape
leave_menu
e2e_pass "a claim no running kova holds comes back, though a running program has its number"

# --- damaged games are set aside under numbered names ---------------------------------------
for aside in partida.txt.bad partida.txt.bad.2; do
    printf 'SAVEFILE:12:kova-partida\nVERSION:1:2\n%s\n' "$aside" >"$kept"
    start_kova --no-title
    e2e_wait_match 'P ?a ?r ?t ?i ?d ?a +g ?u ?a ?r ?d ?a ?d ?a +n ?o +v ?á ?l ?i ?d ?a ?; +a ?p ?a ?r ?t ?a ?d ?a ?\.'
    leave_menu
done
grep -qx partida.txt.bad "$state/partida.txt.bad" && grep -qx partida.txt.bad.2 "$state/partida.txt.bad.2" ||
    e2e_fail "a damaged game set aside over an earlier one: $(ls -A "$state")"
rm -f "$state"/partida.txt.bad*
e2e_pass "each damaged game is set aside under a name of its own"

# --- a link in partida.txt's place -----------------------------------------------------------
printf 'the player\x27s own\n' >"$E2E_DIR/elsewhere"
start_kova --no-title
e2e_open_study
e2e_keys Right
e2e_wait_for ' 1    x+'
ln -s "$E2E_DIR/elsewhere" "$kept"
end_by_term
[ "$(cat "$E2E_DIR/elsewhere")" = "the player's own" ] || e2e_fail "the file the link led to was written"
[ -f "$kept" ] && [ ! -L "$kept" ] || e2e_fail "partida.txt is still a link"
rm -f "$kept"
e2e_pass "keeping replaces a link in partida.txt's place, never the file it leads to"

# --- what a killed keep left is gone at the next start -------------------------------------
sh -c 'exit 0' &
ended=$!
wait "$ended"
: >"$state/.partida.txt.$ended.tmp"
: >"$state/.marcador.txt.$ended.tmp"
start_kova --no-title
e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
[ -z "$(ls -A "$state")" ] || e2e_fail "left at the start: $(ls -A "$state")"
leave_menu
e2e_pass "temporary files of a killed keep are removed at the next start"

# --- the folder synced after the rename -----------------------------------------------------
if command -v strace >/dev/null; then
    start_kova --no-title
    e2e_open_study
    e2e_keys Right
    e2e_wait_for ' 1    x+'
    rm -f "$E2E_DIR/strace.err"
    strace -f -e trace=openat,rename,renameat2,fsync -o "$E2E_DIR/trace" -p "$(e2e_program_pid)" \
        2>"$E2E_DIR/strace.err" &
    tracer=$!
    e2e_until "strace to attach" grep -qs attached "$E2E_DIR/strace.err"
    kill -TERM "$(e2e_program_pid)"
    e2e_expect_exit 143 "SIGTERM under strace"
    wait "$tracer"
    awk -v folder="\"$state\"" '
        /rename/ && /partida\.txt"/ && / = 0$/ { renamed = 1 }
        renamed && /openat\(/ && index($0, folder ",") && /O_DIRECTORY/ { fd = $NF }
        renamed && fd != "" && $0 ~ ("fsync\\(" fd "\\) += 0") { synced = 1 }
        END { exit synced ? 0 : 1 }' "$E2E_DIR/trace" ||
        e2e_fail "no fsync of the folder after the rename: $(grep -E 'rename|O_DIRECTORY|fsync' "$E2E_DIR/trace")"
    rm -f "$kept"
    e2e_pass "the state folder is synced after the kept game's rename"
fi

# --- as a user whom file permissions hold ---------------------------------------------------
# As root, the game runs as nobody: root reads a file of mode 0000 and writes into any folder.
player=()
if [ "$(id -u)" = 0 ]; then
    player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 755 "$E2E_DIR" "$work"
    chmod 777 "$XDG_STATE_HOME" "$state"
    "${player[@]}" test -x "$KOVA" || { e2e_pass "kova cannot be run as nobody here; the rest is skipped"; exit 0; }
fi
start_player() {
    local launcher="$E2E_DIR/player-launcher"
    printf '#!/bin/bash\nexec' >"$launcher"
    printf ' %q' "${player[@]}" env "$@" >>"$launcher"
    chmod +x "$launcher"
    e2e_start_program 80 25 "$launcher"
}
under_menu() { e2e_wait_match "$1"; e2e_screen_matches 'N ?U ?M ?E ?R ?O ?S' || e2e_fail "no menu beside the notice"; }

keep_a_study
cp "$kept" "$E2E_DIR/study"
chmod 000 "$kept"
start_player XDG_STATE_HOME="$XDG_STATE_HOME" "$KOVA" --no-title
under_menu 'P ?a ?r ?t ?i ?d ?a +g ?u ?a ?r ?d ?a ?d ?a +i ?l ?e ?g ?i ?b ?l ?e ?; +s ?i ?n +t ?o ?c ?a ?r ?\.'
[ "$(stat -c %a "$kept")" = 0 ] && cmp -s "$kept" "$E2E_DIR/study" && [ "$(ls -A "$state")" = partida.txt ] ||
    e2e_fail "the unreadable game was not left as it was: $(ls -lA "$state")"
leave_menu
e2e_pass "a kept game that cannot be read is said so, and left where it was"

chmod 644 "$kept"
chmod 555 "$state"
for new in "" --nueva; do
    start_player XDG_STATE_HOME="$XDG_STATE_HOME" "$KOVA" --no-title $new
    under_menu 'P ?a ?r ?t ?i ?d ?a +g ?u ?a ?r ?d ?a ?d ?a ?: +c ?a ?r ?p ?e ?t ?a +s ?i ?n +p ?e ?r ?m ?i ?s ?o ?\.'
    cmp -s "$kept" "$E2E_DIR/study" && [ "$(ls -A "$state")" = partida.txt ] ||
        e2e_fail "${new:-the start}: the game in a folder that takes no change moved: $(ls -lA "$state")"
    leave_menu
done
chmod 777 "$state"
rm -f "$kept"
e2e_pass "a kept game in a folder that takes no change is said so, with --nueva too, and left where it was"

if [ "$(id -u)" = 0 ]; then
    home=$(getent passwd 65534 | cut -d: -f6)
    if [ -n "$home" ] && [ ! -e "$home" ]; then
        start_player -u XDG_STATE_HOME -u HOME "$KOVA" --no-title
        e2e_open_study
        e2e_keys Right
        e2e_wait_for ' 1    x+'
        kill -TERM "$(e2e_program_pid)"
        e2e_expect_exit 143 "SIGTERM with no HOME"
        e2e_capture_history | tr -d '\n' | grep -qF "no se pudo guardar la partida en curso en $home/.local/state/kova/partida.txt" ||
            e2e_fail "the message names no path: $(e2e_capture_history | grep -A1 'kova:')"
        e2e_pass "with no HOME, a keep that fails names the path of the password database's home"
    fi
fi
