#!/usr/bin/env bash
# The languages as a user meets them. The command line: --idioma en and LANGUAGE=en under
# an English locale (one that is not installed here) give English, LANG=C gives Spanish in
# plain ASCII, for kova and for kova-solve. Then every screen in English in an 80 x 25 tmux
# window: the menu, NUMBERS with its panel, COLOURS, STUDY with its move list and comment
# prompt, the five help pages, QUIT with status 0; the kova.txt it writes is byte for byte
# the one the Spanish game writes for the same keys. Last, the notice of a window too small.
# Usage: language_e2e.sh PATH-TO-KOVA (kova-solve is taken from beside it)
set -u
KOVA=$(realpath "${1:?usage: language_e2e.sh PATH-TO-KOVA}")
SOLVE="$(dirname "$KOVA")/kova-solve"
source "$(dirname "$0")/lib.sh"
e2e_setup language

# expect_start WHAT TEXT COMMAND...: the command's output (standard output and error) starts with TEXT.
expect_start() {
    local what=$1 start=$2
    shift 2
    local output
    output=$("$@" 2>&1)
    [[ "$output" == "$start"* ]] || e2e_fail "$what: output starts \"${output:0:60}\", expected \"$start\""
}
# expect_ascii WHAT COMMAND...: every byte of the command's output is ASCII.
expect_ascii() {
    local what=$1
    shift
    if "$@" 2>&1 | LC_ALL=C grep -q '[^ -~[:space:]]'; then e2e_fail "$what: bytes beyond ASCII"; fi
}

expect_start "--idioma en --help" "Usage: kova" env LANG=C.UTF-8 "$KOVA" --idioma en --help
expect_start "LANGUAGE=en LANG=en_US.UTF-8 --help" "Usage: kova" env -u LC_ALL LANGUAGE=en LANG=en_US.UTF-8 "$KOVA" --help
expect_start "LANG=en_GB.UTF-8 --help" "Usage: kova" env -u LC_ALL -u LANGUAGE LANG=en_GB.UTF-8 "$KOVA" --help
expect_start "LANG=C.UTF-8 --help" "Uso: kova [OPCIÓN]" env -u LC_ALL -u LANGUAGE LANG=C.UTF-8 "$KOVA" --help
expect_start "LANG=C LANGUAGE=en --help" "Uso: kova [OPCION]" env -u LC_ALL LANGUAGE=en LANG=C "$KOVA" --help
expect_ascii "LANG=C --help" env -u LC_ALL LANG=C "$KOVA" --help
expect_start "LANG=C, a wrong option" 'kova: opcion desconocida "--x"' env -u LC_ALL LANG=C "$KOVA" --x
expect_start "--idioma en under LANG=C" 'kova: unknown option "--x"' env -u LC_ALL LANG=C "$KOVA" --idioma en --x
expect_start "LANG=C.UTF-8, a wrong option" 'kova: opción desconocida «--x»' env -u LC_ALL -u LANGUAGE LANG=C.UTF-8 "$KOVA" --x
expect_start "no terminal, in English" "kova: a terminal is needed" env LANG=C.UTF-8 "$KOVA" --idioma en </dev/null
e2e_pass "kova: --idioma en and LANGUAGE=en give English, LANG=C Spanish in ASCII"

expect_start "kova-solve LANGUAGE=en" 'kova-solve: unknown option "--x"' env -u LC_ALL LANGUAGE=en LANG=C.UTF-8 "$SOLVE" --x
expect_start "kova-solve --idioma en" 'kova-solve: unknown option "--x"' env -u LC_ALL -u LANGUAGE LANG=C.UTF-8 "$SOLVE" --x --idioma en
expect_start "kova-solve --language en --help" "Usage: kova-solve" env LANG=C.UTF-8 "$SOLVE" --language en --help
expect_start "kova-solve LANG=C" 'kova-solve: opcion desconocida "--x"' env -u LC_ALL LANG=C "$SOLVE" --x
expect_ascii "kova-solve LANG=C --help" env -u LC_ALL LANG=C "$SOLVE" --help
expect_start "kova-solve LANG=en_US.UTF-8 --help" "Usage: kova-solve" env -u LC_ALL -u LANGUAGE LANG=en_US.UTF-8 "$SOLVE" --help
e2e_pass "kova-solve: --idioma and the environment's language, ASCII under LANG=C"

work="$E2E_DIR/work"
mkdir -p "$work/es" "$work/en" || e2e_fail "no working directory"

# Esc, then the menu: the keys after it wait for it, so that the terminal cannot take them
# for the rest of an escape sequence.
back_to_menu() {
    e2e_keys Escape
    e2e_wait_match 'K ?O ?V ?A {7}'
    e2e_wait_settled
}

# One pass through every screen; $1 is the language. The same keys in both languages.
play_every_screen() {
    local language=$1
    cd "$work/$language" || e2e_fail "no working directory"
    local program="$E2E_DIR/kova-$language"
    printf '#!/bin/sh\nexec %q --no-title --idioma %q\n' "$KOVA" "$language" >"$program"
    chmod +x "$program"
    e2e_start_program 80 25 "$program"
    if [ "$language" = en ]; then
        e2e_wait_match 'N ?U ?M ?B ?E ?R ?S'
        e2e_screen_matches 'C ?O ?L ?O ?U ?R ?S' && e2e_screen_matches 'S ?T ?U ?D ?Y' &&
            e2e_screen_matches 'H ?E ?L ?P' && e2e_screen_matches 'Q ?U ?I ?T' || e2e_fail "the English menu"
    else
        e2e_wait_match 'N ?U ?M ?E ?R ?O ?S'
    fi

    e2e_keys Enter
    if [ "$language" = en ]; then
        e2e_wait_for 'NUMBERS'
        e2e_screen_has 'A back' && e2e_screen_has 'S forward' && e2e_screen_has 'ESC' || e2e_fail "the NUMBERS panel"
    else
        e2e_wait_for 'Siguiente'
    fi
    back_to_menu
    e2e_keys Down Enter
    if [ "$language" = en ]; then e2e_wait_for 'COLOURS'; else e2e_wait_for 'COLORES'; fi
    back_to_menu
    e2e_keys Down Down Enter
    if [ "$language" = en ]; then
        e2e_wait_for 'MOVE AXIS'
        e2e_screen_has 'O order' && e2e_screen_has 'G save' || e2e_fail "the STUDY panel"
    else
        e2e_wait_for 'MOV EJE'
    fi
    e2e_keys Right Up
    e2e_wait_for ' 2    y+'
    e2e_keys g
    if [ "$language" = en ]; then e2e_wait_for 'Operator: _'; else e2e_wait_for 'Operador: _'; fi
    e2e_literal 'x'
    if [ "$language" = en ]; then e2e_wait_for 'Operator: x_'; else e2e_wait_for 'Operador: x_'; fi
    e2e_keys Enter
    if [ "$language" = en ]; then e2e_wait_gone 'Operator:'; else e2e_wait_gone 'Operador:'; fi
    back_to_menu
    e2e_keys Up Up Enter

    local page
    for page in 1 2 3 4 5; do
        e2e_wait_for "$page / 5"
        if [ "$language" = en ]; then
            e2e_screen_has 'Press RETURN to Continue' || e2e_fail "help page $page in English"
            e2e_screen_lacks 'Pulsa' || e2e_fail "Spanish left on help page $page"
        fi
        # The frame stands whole on every page: its sides on rows 3 to 23 at columns 1 and 80.
        local row
        for row in $(seq 3 23); do
            local line
            line=$(e2e_row "$row")
            [ "${line:0:1}" = "│" ] && [ "${line:79:1}" = "│" ] || e2e_fail "help page $page, row $row: \"$line\""
        done
        e2e_keys Enter
    done
    e2e_wait_for '1 / 5'
    back_to_menu
    e2e_keys Up Enter
    e2e_expect_exit 0 "QUIT in $language"
}

play_every_screen es
play_every_screen en

# Too small a window: the notice in English too.
e2e_start_program 80 24 "$E2E_DIR/kova-en"
e2e_wait_for 'Enlarge the window to at least 80 x 25'
e2e_screen_has 'Ctrl+C to leave' || e2e_fail "the notice's way out in English"
e2e_keys C-c
e2e_expect_exit 130 "Ctrl+C at the notice"
e2e_pass "the notice of too small a window in English"
e2e_pass "every screen in English, the help's frame whole on every page"
cmp "$work/es/kova.txt" "$work/en/kova.txt" || e2e_fail "kova.txt differs between the languages"
e2e_pass "kova.txt is the same in both languages"
