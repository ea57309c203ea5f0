#!/usr/bin/env bash
# Which X terminals on this machine grow when kova, started in 80 x 24, asks for 80 x 25.
# Each terminal that is installed is opened at 80 x 24 under a virtual X server (Xvfb) with
# kova inside; the size of its terminal is read 2 s later, and kova is ended. Prints one
# line per terminal: its name, the size before and after, "grows" or "stays". With
# --screenshots DIR, a picture of each window (ImageMagick's import) is kept there.
# Needs Xvfb and stty; the terminals are the ones below that are found. GNOME Terminal runs
# through dbus-run-session, as it needs a session bus.
# Usage: tools/window-growth/measure.sh PATH-TO-KOVA [--screenshots DIR]
set -u
KOVA=$(realpath "${1:?usage: measure.sh PATH-TO-KOVA [--screenshots DIR]}")
SHOTS=""
[ "${2:-}" = --screenshots ] && SHOTS=$(realpath "${3:?--screenshots needs a folder}")
command -v Xvfb >/dev/null || { echo "Xvfb is needed" >&2; exit 1; }

DIR=$(mktemp -d)
SERVER=""
cleanup() {
    [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null
    rm -rf "$DIR"
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$DIR/display" 2>/dev/null &
SERVER=$!
for _ in $(seq 100); do [ -s "$DIR/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$DIR/display")"
export HOME="$DIR/home" XDG_STATE_HOME="$DIR/state" LANG=C.UTF-8
mkdir -p "$HOME"

cat >"$DIR/inside.sh" <<EOF
#!/bin/sh
stty size >"$DIR/before"
tty >"$DIR/tty.new" && mv "$DIR/tty.new" "$DIR/tty"
echo \$\$ >"$DIR/pid"
exec "$KOVA" --no-title
EOF
chmod +x "$DIR/inside.sh"
INSIDE="$DIR/inside.sh"

# measure NAME COMMAND...: the terminal run by COMMAND, which opens 80 x 24 running $INSIDE.
measure() {
    local name=$1
    shift
    rm -f "$DIR/tty" "$DIR/pid" "$DIR/before"
    "$@" >"$DIR/$name.log" 2>&1 &
    local terminal=$!
    for _ in $(seq 100); do [ -s "$DIR/pid" ] && break; sleep 0.1; done
    if [ ! -s "$DIR/pid" ]; then
        printf '%-28s did not start: %s\n' "$name" "$(head -n 1 "$DIR/$name.log")"
        kill "$terminal" 2>/dev/null
        return
    fi
    sleep 2
    local before after verdict
    before=$(cat "$DIR/before")
    after=$(stty -F "$(cat "$DIR/tty")" size)
    verdict=stays
    [ "$after" = "25 80" ] && verdict=grows
    printf '%-28s %-6s -> %-6s %s\n' "$name" "$before" "$after" "$verdict"
    [ -n "$SHOTS" ] && command -v import >/dev/null && import -window root "$SHOTS/$name.png"
    kill -TERM "$(cat "$DIR/pid")" 2>/dev/null
    sleep 0.5
    kill "$terminal" 2>/dev/null
    wait "$terminal" 2>/dev/null
}

have() { command -v "$1" >/dev/null; }
if have xterm; then
    measure "xterm $(xterm -version | tr -d 'XTerm()')" xterm -geometry 80x24 -e "$INSIDE"
    measure "xterm, allowWindowOps" xterm -geometry 80x24 -xrm 'XTerm*allowWindowOps: true' -e "$INSIDE"
    measure "xterm, only op 8 allowed" xterm -geometry 80x24 -xrm \
        'XTerm*disallowedWindowOps: 1,2,3,4,5,6,7,9,11,13,14,18,19,20,21,GetSelection,SetSelection,SetWinLines,SetXprop' \
        -e "$INSIDE"
fi
have urxvt && measure rxvt-unicode urxvt -geometry 80x24 -e "$INSIDE"
have mlterm && measure mlterm mlterm -g 80x24 -e "$INSIDE"
have st && measure st st -g 80x24 -e "$INSIDE"
have lxterminal && measure lxterminal lxterminal --geometry=80x24 -e "$INSIDE"
have sakura && measure sakura sakura --columns=80 --rows=24 -x "$INSIDE"
have xfce4-terminal && measure xfce4-terminal xfce4-terminal --disable-server --geometry=80x24 -x "$INSIDE"
have gnome-terminal && have dbus-run-session &&
    measure gnome-terminal dbus-run-session -- gnome-terminal --wait --geometry=80x24 -- "$INSIDE"
have konsole && measure konsole konsole --nofork -p TerminalColumns=80 -p TerminalRows=24 -e "$INSIDE"
exit 0
