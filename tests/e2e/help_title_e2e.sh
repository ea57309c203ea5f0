#!/usr/bin/env bash
# Plays the start of a run as a player would, in an 80 x 25 tmux window: the title
# slides in, the menu follows after about six seconds, AYUDA shows its five pages with
# the counter, Enter comes back round to page 1, Esc returns to the menu and Esc ends
# the program with status 0.
set -euo pipefail

kova=$(realpath "${1:?usage: $0 path/to/kova}")
export LANG=C.UTF-8
socket="kova-help-title-$$"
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

# Waits until the screen shows the fixed text, for at most $2 seconds.
wait_for() {
    local text=$1 limit=${2:-5} waited=0
    until screen | grep -qF -- "$text"; do
        sleep 0.1
        waited=$((waited + 1))
        ((waited <= limit * 10)) || fail "no \"$text\" after ${limit}s"
    done
}

# The same for a pattern.
wait_for_pattern() {
    local pattern=$1 limit=${2:-5} waited=0
    until screen | grep -qE -- "$pattern"; do
        sleep 0.1
        waited=$((waited + 1))
        ((waited <= limit * 10)) || fail "no match for \"$pattern\" after ${limit}s"
    done
}

# Waits until the fixed text has gone from the screen.
wait_gone() {
    local text=$1 limit=${2:-5} waited=0
    while screen | grep -qF -- "$text"; do
        sleep 0.1
        waited=$((waited + 1))
        ((waited <= limit * 10)) || fail "\"$text\" still shown after ${limit}s"
    done
}

key() {
    tmx send-keys -t kova "$@"
    sleep 0.3
}

now() { date +%s.%N; }
seconds_since() { echo "$(now) - $1" | bc; }

tmx -f /dev/null new-session -d -s kova -x 80 -y 25 \
    "cd '$work' && '$kova'; echo \$? > '$work/status'; sleep 60"
started=$(now)

# The 40-column screens may be shown with every cell two terminal columns wide.
caption='K +O +V +A'
menu_entry='N ?U ?M ?E ?R ?O ?S'

# The title: the spaced name under the figure, which slides to the right.
wait_for_pattern "$caption" 3
first=$(screen | grep -E "$caption")
screen | grep -qE '& ?& ?&' || fail "no figure above the caption"
# A key typed during the title must not reach the menu (Esc there would end the program).
key Escape
sleep 0.5
later=$(screen | grep -E "$caption")
[[ "$first" != "$later" ]] || fail "the title does not move"

wait_for_pattern "$menu_entry" 12
elapsed=$(seconds_since "$started")
echo "menu after ${elapsed}s"
(($(echo "$elapsed >= 5.5 && $elapsed <= 9" | bc))) || fail "menu after ${elapsed}s, not about six seconds"
sleep 0.5
[[ ! -e "$work/status" ]] || fail "the program ended: a key typed during the title reached the menu"
screen | grep -qF '&' && fail "the title figure is still on the menu screen"

# AYUDA is the fourth entry.
key Down
key Down
key Down
key Enter
wait_for "Pulsa RETURN para Continuar" 3
wait_for " 1 / 5 " 2
screen | grep -qF "versión  1.0" || fail "name line missing or not shown in UTF-8"
screen | grep -qF "kova@example.org" || fail "contact lines missing on page 1"
screen | grep -qF "┌" || fail "frame missing"
screen | grep -qF "ordenación." || fail "page 1 text missing"

# A letter or an arrow does nothing.
key x
key Left
screen | grep -qF " 1 / 5 " || fail "a key other than Enter or Esc turned the page"

for page in 2 3 4 5 1; do
    key Enter
    wait_for " $page / 5 " 2
done
screen | grep -qF "kova@example.org" || fail "page 1 shown again without its contact lines"
key Enter
wait_for " 2 / 5 " 2
screen | grep -qF "kova@example.org" && fail "contact lines on page 2"

key Escape
wait_for_pattern "$menu_entry" 3
wait_gone "Pulsa RETURN" 2

key Escape
for _ in $(seq 50); do
    [[ -e "$work/status" ]] && break
    sleep 0.1
done
[[ -e "$work/status" ]] || fail "the program did not end after Esc in the menu"
status=$(cat "$work/status")
[[ "$status" == 0 ]] || fail "exit status $status"
echo "PASS"
