#!/usr/bin/env bash
# Plays the study mode as a player would, in an 80 x 25 tmux window: ESTUDIO from the
# menu, two moves that show up in the move list, a step back and forth, G with a comment
# typed in UTF-8 (an "ñ" among it), Enter, then Esc twice. The kova.txt left in the
# working directory must hold exactly the one record, in code page 437 with CR LF ends.
set -euo pipefail

kova=$(realpath "${1:?usage: $0 path/to/kova}")
export LANG=C.UTF-8
socket="kova-study-$$"
work=$(mktemp -d)
tmx() { tmux -L "$socket" "$@"; }
cleanup() {
    tmx kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    tmx capture-pane -p -t kova >&2 2>/dev/null || true
    exit 1
}

screen() { tmx capture-pane -p -t kova; }

# Waits until the screen matches the pattern, for at most $2 seconds.
wait_for() {
    local pattern=$1 limit=${2:-5} waited=0
    until screen | grep -qE -- "$pattern"; do
        sleep 0.1
        waited=$((waited + 1))
        ((waited <= limit * 10)) || fail "no match for \"$pattern\" after ${limit}s"
    done
}

key() {
    tmx send-keys -t kova "$@"
    sleep 0.3
}

tmx -f /dev/null new-session -d -s kova -x 80 -y 25 \
    "cd '$work' && '$kova'; echo \$? > '$work/status'; sleep 60"

# The 40-column menu may be shown with every cell two terminal columns wide.
wait_for 'E ?S ?T ?U ?D ?I ?O' 12
sleep 0.5
key Down
key Down
key Enter
wait_for 'MOV EJE' 3
screen | grep -qF 'Siguiente' || fail "side panel missing"
[[ ! -e "$work/kova.txt" ]] || fail "kova.txt exists before any save"

key Right
key Up
wait_for ' 2    y\+' 2
screen | grep -qE ' 1    x\+' || fail "entry 1 not listed"
key a
screen | grep -qE ' 2    y\+' && fail "entry 2 still listed after A"
key s
wait_for ' 2    y\+' 2

key g
wait_for 'Operador: _' 2
# One character at a time: the prompt drops whatever is typed ahead of it.
comment='giro año'
for ((i = 0; i < ${#comment}; i++)); do
    tmx send-keys -t kova -l "${comment:i:1}"
    sleep 0.2
done
wait_for 'Operador: giro año_' 2
key Enter
sleep 0.3
screen | grep -qF 'Operador:' && fail "the prompt is still shown after Enter"

key Escape
wait_for 'N ?U ?M ?E ?R ?O ?S' 3
key Escape
for _ in $(seq 50); do
    [[ -e "$work/status" ]] && break
    sleep 0.1
done
[[ -e "$work/status" ]] || fail "the program did not end after Esc in the menu"
[[ "$(cat "$work/status")" == 0 ]] || fail "exit status $(cat "$work/status")"

rule='-------------------------------------'
expected=$(mktemp)
trap 'cleanup; rm -f "$expected"' EXIT
{
    for line in "$rule" $'Operador:giro a\xA4o' "$rule" "" \
        "#####################" "#######       #######" "####### 01 02 #######" \
        "#    03 04 05 06    #" "#    07 08 09 10    #" "####### 11 12 #######" \
        "#######       #######" "#####################" "" "POSICION INICIAL" "" "" \
        "#####################" "####### 01 02 #######" "####### 03 04 #######" \
        "#       07 08 05 06 #" "#       11 12 09 10 #" "#######       #######" \
        "#######       #######" "#####################" "" "POSICION FINAL" "" "" \
        "MOVIMIENTOS" "EJE" "x+" "y+" "" "$rule"; do
        printf '%s\r\n' "$line"
    done
} >"$expected"
cmp "$expected" "$work/kova.txt" || {
    od -c "$work/kova.txt" | head -20 >&2
    fail "kova.txt differs from the expected record"
}
echo "PASS"
