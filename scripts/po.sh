#!/usr/bin/env bash
# The translation catalogues of po/:
#   scripts/po.sh update   extracts the texts of the files in po/POTFILES.in into po/kova.pot
#                          with xgettext and merges it into every po/LANG.po of po/LINGUAS
#                          (new texts come in untranslated: translate them, then run check)
#   scripts/po.sh check    fails when po/kova.pot is not what the sources give, when a
#                          catalogue lacks a text of it, or when msgfmt --check finds a fault
#                          or an untranslated or fuzzy text
# Needs the gettext tools (Debian's gettext package; scripts/setup.sh test installs it).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
case $mode in
    update | check) ;;
    *) echo "usage: scripts/po.sh update|check" >&2; exit 2 ;;
esac

# The texts of the files in po/POTFILES.in, by kind:
# - C++: tr() and screenText() calls and N_() marks, written in UTF-8; fill() patterns are C
#   formats, so that msgfmt checks their places;
# - the page's scripts (.js): pageText() calls and N_() marks;
# - the page itself (.html) and its web manifest: what src/language/tools/catalogue.py finds.
extract() {
    local sources page_texts
    sources=$(mktemp -d)
    grep -v '\.\(js\|html\|webmanifest\)$' po/POTFILES.in >"$sources/cpp" || true
    grep '\.js$' po/POTFILES.in >"$sources/js" || true
    grep '\.\(html\|webmanifest\)$' po/POTFILES.in >"$sources/page" || true
    page_texts="$sources/page-texts.po"
    local common=(--from-code=UTF-8 --add-comments=TRANSLATORS: --add-location=file
                  --package-name=kova --msgid-bugs-address=kova@example.org --copyright-holder="el equipo de Kova")
    local status=0
    # shellcheck disable=SC2046
    python3 src/language/tools/catalogue.py template $(cat "$sources/page") >"$page_texts" &&
    xgettext --language=C++ --keyword= --keyword=tr --keyword=screenText --keyword=N_ --flag=fill:1:c-format \
        "${common[@]}" --files-from="$sources/cpp" --output="$1" &&
    xgettext --join-existing --language=JavaScript --keyword= --keyword=pageText --keyword=N_ \
        "${common[@]}" --files-from="$sources/js" --output="$1" &&
    xgettext --join-existing "${common[@]}" "$page_texts" --output="$1" || status=$?
    rm -rf "$sources"
    return $status
}

# A catalogue without the line that changes at every run.
without_date() { grep -v '^"POT-Creation-Date:' "$1"; }

if [ "$mode" = update ]; then
    fresh=$(mktemp)
    trap 'rm -f "$fresh"' EXIT
    extract "$fresh"
    # Keep the file (and its date) when nothing but the date changed.
    if [ ! -f po/kova.pot ] || ! cmp -s <(without_date "$fresh") <(without_date po/kova.pot); then
        cp "$fresh" po/kova.pot
    fi
    for lang in $(cat po/LINGUAS); do
        msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file "po/$lang.po" po/kova.pot
        msgattrib --no-obsolete --add-location=file --output-file="po/$lang.po" "po/$lang.po"
    done
    exit 0
fi

failed=0
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
extract "$fresh"
if ! diff -u <(without_date po/kova.pot) <(without_date "$fresh") >&2; then
    echo "po: po/kova.pot is stale: run scripts/po.sh update and translate what is new" >&2
    failed=1
fi
for lang in $(cat po/LINGUAS); do
    # Every text of the template is in the catalogue, and the catalogue has no text the
    # template lacks (msgcmp --use-untranslated: presence here; translation below).
    if ! msgcmp --use-untranslated "po/$lang.po" po/kova.pot; then
        echo "po: po/$lang.po does not match po/kova.pot: run scripts/po.sh update" >&2
        failed=1
    fi
    stats=$(msgfmt --check --statistics --output-file=/dev/null "po/$lang.po" 2>&1) || {
        echo "$stats" >&2
        echo "po: msgfmt --check fails on po/$lang.po" >&2
        failed=1
        continue
    }
    echo "po/$lang.po: $stats"
    if grep -qE 'untranslated|fuzzy' <<<"$stats"; then
        echo "po: po/$lang.po has untranslated or fuzzy texts" >&2
        failed=1
    fi
    if grep -q '^#~' "po/$lang.po"; then
        echo "po: po/$lang.po keeps obsolete texts: run scripts/po.sh update" >&2
        failed=1
    fi
done
exit $failed
