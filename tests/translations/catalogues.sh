#!/usr/bin/env bash
# The catalogues against the sources: lupdate run over the sources into a copy
# of each catalogue must change nothing, and no text may be unfinished. A text
# added, changed or gone in the code without its catalogues fails here.
# English holds the plural forms alone; every other language every text.
# Usage: catalogues.sh LUPDATE SOURCE_DIR CATALOGUE...
set -u
lupdate=$1
source_dir=$2
shift 2
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail=0
for catalogue in "$@"; do
    name="$(basename "$catalogue")"
    cp "$catalogue" "$tmp/$name"
    options=(-locations none -no-obsolete -silent)
    [ "$name" = pelnor_en.ts ] && options+=(-pluralonly)
    # The whole source folder, every layer's texts: lupdate finds the headers
    # by the layer paths they are included by, and with them each class's
    # namespace, which is its texts' context.
    if ! "$lupdate" "${options[@]}" "$source_dir" -ts "$tmp/$name" >"$tmp/log" 2>&1 || [ -s "$tmp/log" ]; then
        echo "lupdate failed or warned on $name:" && cat "$tmp/log"
        fail=1
        continue
    fi
    if ! diff -u "$catalogue" "$tmp/$name" >"$tmp/diff"; then
        echo "$name is not what the sources say; new texts show as + lines, gone ones as - lines" \
            "(run lupdate as this test does on it, then translate what is unfinished):"
        grep -E '^[-+] *<source>' "$tmp/diff" || cat "$tmp/diff"
        fail=1
    fi
    # Unfinished, or finished but empty: either shows the English.
    if grep -q 'type="unfinished"\|type="vanished"\|type="obsolete"\|<translation></translation>\|<numerusform></numerusform>' "$tmp/$name"; then
        echo "$name has unfinished texts:"
        grep -B2 'type="unfinished"\|<translation></translation>' "$tmp/$name" | grep '<source>'
        grep -B4 '<numerusform></numerusform>' "$tmp/$name" | grep '<source>'
        fail=1
    fi
done
[ "$fail" -eq 0 ] && echo "every text is in every catalogue"
exit "$fail"
