#!/usr/bin/env bash
# scripts/po.sh check on copies of the catalogues and their sources, each given one fault:
# a page text that the template lacks (in the HTML, in a script), one left untranslated,
# one fuzzy. The untouched copy passes, each fault fails with its reason.
# Usage: po_check_test.sh SOURCE-TREE
set -u
SOURCE=$(realpath "${1:?usage: po_check_test.sh SOURCE-TREE}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0

# A copy of what scripts/po.sh reads, in $WORK/$1.
copy_tree() {
    local tree="$WORK/$1" file
    mkdir -p "$tree/scripts" "$tree/src/language/tools"
    cp "$SOURCE/scripts/po.sh" "$tree/scripts/"
    cp "$SOURCE/src/language/tools/catalogue.py" "$tree/src/language/tools/"
    cp -r "$SOURCE/po" "$tree/"
    while read -r file; do
        mkdir -p "$tree/$(dirname "$file")"
        cp "$SOURCE/$file" "$tree/$file"
    done <"$SOURCE/po/POTFILES.in"
    echo "$tree"
}

# expect NAME STATUS REASON: po.sh check in the tree NAME ends with STATUS (0 or 1) and,
# when it fails, says REASON.
expect() {
    local name=$1 status=$2 reason=$3 said got
    said=$(cd "$WORK/$name" && bash scripts/po.sh check 2>&1)
    got=$?
    if [ "$got" -ne "$status" ] || { [ "$status" -ne 0 ] && ! grep -q "$reason" <<<"$said"; }; then
        echo "FAIL $name: status $got (wanted $status, \"$reason\"):" >&2
        echo "$said" | tail -5 >&2
        failures=$((failures + 1))
    fi
}

tree=$(copy_tree untouched)
expect untouched 0 ''

tree=$(copy_tree new-html-text)
sed -i 's|<p id="turn">|<p>Un texto nuevo.</p>\n  <p id="turn">|' "$tree/src/web/page/index.html"
expect new-html-text 1 'kova.pot is stale'

tree=$(copy_tree new-title)
sed -i 's|<button id="fullscreen" class="link" type="button">|<button id="fullscreen" class="link" type="button" title="Toda la pantalla">|' \
    "$tree/src/web/page/index.html"
expect new-title 1 'kova.pot is stale'

tree=$(copy_tree new-script-text)
echo "export const note = () => pageText('Otro texto nuevo.');" >>"$tree/src/web/page/kova-controls.js"
expect new-script-text 1 'kova.pot is stale'

tree=$(copy_tree untranslated)
sed -i 's|<p id="turn">|<p>Un texto nuevo.</p>\n  <p id="turn">|' "$tree/src/web/page/index.html"
(cd "$tree" && bash scripts/po.sh update)
expect untranslated 1 'untranslated or fuzzy'

tree=$(copy_tree fuzzy)
sed -i '/^msgid "Cargando Kova…"/i #, fuzzy' "$tree/po/en.po"
expect fuzzy 1 'untranslated or fuzzy'

[ "$failures" -eq 0 ] && echo "po check: every fault found"
exit $(( failures > 0 ))
