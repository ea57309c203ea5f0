#!/usr/bin/env bash
# NUMEROS from the main menu in a real terminal: a few arrows, A and S step back and
# forward through them, Esc returns to the menu with NUMEROS highlighted, Esc ends.
# Usage: ordering_e2e.sh path/to/kova
set -u

kova=$(realpath "$1")
socket="kova-ordering-$$"
session=e2e
workdir=$(mktemp -d)
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tmux_ kill-server 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -s "$workdir/status" ] && echo "kova has ended with status $(cat "$workdir/status")" >&2
    echo "--- screen ---" >&2
    tmux_ capture-pane -p -t "$session" >&2
    exit 1
}

screen_text() { tmux_ capture-pane -p -t "$session"; }
# The screen without blanks: a 40-column screen may show each cell two columns wide, so
# texts are looked for with their blanks taken out.
screen_letters() { screen_text | tr -d ' '; }
screen_with_colours() { tmux_ capture-pane -p -e -t "$session"; }

# A menu row with its entry's letters and blanks taken out: what is left are its colours.
# (Only rows drawn alike are compared: how blanks are coded differs from one drawing to
# the next.)
entry_colours() { screen_with_colours | grep -E "$1" | tr -d ' ' | sed -E "s/$1/X/"; }
numeros_highlighted() {
    [ "$(entry_colours 'N ?U ?M ?E ?R ?O ?S')" != "$(entry_colours 'C ?O ?L ?O ?R ?E ?S')" ] &&
        [ "$(entry_colours 'C ?O ?L ?O ?R ?E ?S')" = "$(entry_colours 'E ?S ?T ?U ?D ?I ?O')" ]
}

# Waits until the screen has stopped changing, then prints it.
settled_screen() {
    local previous current
    previous=$(screen_with_colours)
    for _ in $(seq 50); do
        sleep 0.1
        current=$(screen_with_colours)
        [ "$current" = "$previous" ] && { printf '%s\n' "$current"; return; }
        previous=$current
    done
    printf '%s\n' "$current"
}

# Waits up to 30 s (the title plays for some six seconds) until every given text is on
# the screen.
wait_for() {
    local text missing
    for _ in $(seq 300); do
        missing=
        for text in "$@"; do
            screen_letters | grep -qF -- "${text// /}" || missing=$text
        done
        [ -z "$missing" ] && return 0
        sleep 0.1
    done
    fail "'$missing' never appeared"
}

# Sends one key and waits until the screen differs from `before` and has settled.
press() {
    local before=$1 key=$2
    tmux_ send-keys -t "$session" "$key"
    for _ in $(seq 100); do
        [ "$(screen_with_colours)" != "$before" ] && break
        sleep 0.1
    done
    settled_screen
}

# An 80 x 25 screen fits with room to spare; no status line to take a row.
tmux_ new-session -d -s "$session" -x 100 -y 30 -c "$workdir"
tmux_ set-option -g status off
tmux_ set-option -g default-terminal tmux-256color
tmux_ set-option -g remain-on-exit on
# The exit status goes to a file: tmux does not always report it for a respawned pane.
tmux_ respawn-pane -k -t "$session" -c "$workdir" "env LANG=C.UTF-8 '$kova'; echo \$? >'$workdir/status'"

wait_for NUMEROS COLORES ESTUDIO AYUDA FIN
settled_screen >/dev/null
menu=$(screen_text)
numeros_highlighted || fail "the first menu does not highlight NUMEROS"

tmux_ send-keys -t "$session" Enter
wait_for "K O V A" ordenar NUMEROS Anterior Siguiente ESC
start=$(settled_screen)

afterLeft=$(press "$start" Left)
[ "$afterLeft" != "$start" ] || fail "Left did not move the horizontal arm"
afterUp=$(press "$afterLeft" Up)
[ "$afterUp" != "$afterLeft" ] || fail "Up did not move the vertical arm"

back=$(press "$afterUp" a)
[ "$back" = "$afterLeft" ] || fail "a did not step back to the position after Left"
forward=$(press "$back" S)
[ "$forward" = "$afterUp" ] || fail "S did not step forward to the position after Up"
back=$(press "$forward" A)
back=$(press "$back" s)
[ "$back" = "$afterUp" ] || fail "A then s did not come back to the position after Up"
back=$(press "$back" A)
back=$(press "$back" A)
[ "$back" = "$start" ] || fail "two steps back did not show the dealt position again"
screen_letters | grep -qF RESUELTO && fail "a banner without a move"

tmux_ send-keys -t "$session" Escape
wait_for NUMEROS COLORES ESTUDIO AYUDA FIN
screen_letters | grep -qF ordenar && fail "the game screen is still there after Esc"
settled_screen >/dev/null
[ "$(screen_text)" = "$menu" ] || fail "the menu after the game differs from the first one"
numeros_highlighted || fail "the menu after the game does not highlight NUMEROS"

tmux_ send-keys -t "$session" Escape
for _ in $(seq 100); do
    [ -s "$workdir/status" ] && break
    sleep 0.1
done
[ -s "$workdir/status" ] || fail "Esc in the menu did not end the program"
status=$(cat "$workdir/status")
[ "$status" = 0 ] || fail "exit status $status"
echo "PASS"
