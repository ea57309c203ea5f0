#!/usr/bin/env bash
# Every option that --help shows, in either language, has an entry of its own (a .TP tag)
# in the manual page of that language: kova(6) and kova-solve(6), in man/ (English) and in
# man/es/ (Spanish).
# Usage: man_options_test.sh PATH-TO-KOVA PATH-TO-KOVA-SOLVE SOURCE-DIR
set -u
kova=${1:?usage: man_options_test.sh KOVA KOVA-SOLVE SOURCE-DIR}
solve=${2:?usage: man_options_test.sh KOVA KOVA-SOLVE SOURCE-DIR}
source_dir=${3:?usage: man_options_test.sh KOVA KOVA-SOLVE SOURCE-DIR}

# The option names of a usage: its lines that start with two blanks and a dash, up to the
# gap before the help text, each name without what it takes ("--partida CÓDIGO|hoy").
help_options() {
    "$@" --help | sed -n 's/^  \(-[^ ].*\)$/\1/p' | sed 's/\([^ ]\)  .*/\1/' | tr ',' '\n' |
        sed 's/^ *//; s/ .*//' | grep . | sort -u
}

# The tags of a manual page's .TP entries, as text: the line after each .TP, without its
# macro, fonts, quotes and roff's dashes.
page_tags() {
    awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' "$1" |
        sed 's/^\.[A-Z]* //; s/\\f[BIRP]//g; s/\\%//g; s/\\-/-/g; s/"//g'
}

failed=0
check() {  # LANGUAGE PAGE PROGRAM...
    local language=$1 page=$2
    shift 2
    local tags options name missing=0
    tags=$(page_tags "$page")
    options=$(help_options "$@" --idioma "$language")
    [ -n "$options" ] || { echo "FAIL: $* --idioma $language --help shows no options"; failed=1; return; }
    for name in $options; do
        if ! grep -qE -- "(^|[ ,(])$name([ ,=)]|$)" <<<"$tags"; then
            echo "FAIL: $(basename "$1") --idioma $language --help shows $name, which ${page#"$source_dir"/} has no entry for"
            missing=1
        fi
    done
    if [ "$missing" = 0 ]; then
        echo "ok: every option of $(basename "$1") --help in $language has its entry in ${page#"$source_dir"/}"
    else
        failed=1
    fi
}

check en "$source_dir/man/kova.6" "$kova"
check es "$source_dir/man/es/kova.6" "$kova"
check en "$source_dir/man/kova-solve.6" "$solve"
check es "$source_dir/man/es/kova-solve.6" "$solve"
exit $failed
