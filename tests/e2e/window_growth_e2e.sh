#!/usr/bin/env bash
# Kova started in a real xterm of 80 x 24 under a virtual X server: with the window
# operations allowed, the terminal grows to 80 x 25 and the menu is shown without the
# too-small notice; with xterm's own defaults (which refuse them) it stays at 80 x 24 and
# shows the notice.
# Usage: window_growth_e2e.sh PATH-TO-KOVA
set -u
KOVA=$(realpath "${1:?usage: window_growth_e2e.sh PATH-TO-KOVA}")
source "$(dirname "$0")/lib.sh"
for tool in Xvfb xterm stty; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is needed (scripts/setup.sh test installs it)"
done

DIR=$(mktemp -d)
SERVER=""
TERMINAL=""
cleanup() {
    if [ -n "$TERMINAL" ]; then kill "$TERMINAL" 2>/dev/null; wait "$TERMINAL" 2>/dev/null; fi
    if [ -n "$SERVER" ]; then kill "$SERVER" 2>/dev/null; wait "$SERVER" 2>/dev/null; fi
    rm -rf "$DIR"
}
trap cleanup EXIT

# A display of our own: the server picks a free number and writes it.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$DIR/display" 2>"$DIR/xvfb.log" &
SERVER=$!
e2e_until "the X server" test -s "$DIR/display"
export DISPLAY=":$(cat "$DIR/display")"
# Nothing of the user's: no resources, no kept game.
export HOME="$DIR/home" XDG_STATE_HOME="$DIR/state" LANG=C.UTF-8
mkdir -p "$HOME"

# The game inside the terminal: notes its terminal and its process, then becomes kova.
cat >"$DIR/inside.sh" <<EOF
#!/bin/sh
tty >"$DIR/tty.new" && mv "$DIR/tty.new" "$DIR/tty"
echo \$\$ >"$DIR/pid"
exec "$KOVA" --no-title
EOF
chmod +x "$DIR/inside.sh"

window_size() { stty -F "$(cat "$DIR/tty")" size; }
logged() { grep -qaF -- "$1" "$DIR/log"; }

# start_xterm [XTERM-OPTION...]: kova in a new 80 x 24 xterm, everything it writes logged.
start_xterm() {
    rm -f "$DIR/tty" "$DIR/pid" "$DIR/log"
    xterm -geometry 80x24 -l -lf "$DIR/log" "$@" -e "$DIR/inside.sh" 2>>"$DIR/xterm.log" &
    TERMINAL=$!
    e2e_until "kova in the xterm" test -s "$DIR/tty" -a -s "$DIR/pid"
}
stop_xterm() {
    kill -TERM "$(cat "$DIR/pid")"
    wait "$TERMINAL"  # the terminal closes with its program
    TERMINAL=""
}

start_xterm -xrm 'XTerm*allowWindowOps: true'
e2e_until "the window to grow to 80 x 25" eval '[ "$(window_size)" = "25 80" ]'
e2e_until "the menu" logged "F I N"
logged "Ampl" && e2e_fail "the notice was shown before the window grew"
stop_xterm
e2e_pass "xterm with its window operations allowed: grown to 80 x 25, the menu at once"

start_xterm
e2e_until "the notice" logged "Ctrl+C para salir"
logged $'\e[8;25;80t' || e2e_fail "xterm was not asked to grow"
[ "$(window_size)" = "24 80" ] || e2e_fail "xterm with its defaults: $(window_size), not 24 80"
stop_xterm
e2e_pass "xterm with its defaults: asked, stays at 80 x 24, the notice"

echo "window growth e2e: all passed"
