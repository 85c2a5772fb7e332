#!/usr/bin/env bash
# The zip's program as a German user starts it (LANG=de_DE.UTF-8, from which
# Wine takes the user's language): the question about a sync tool's conflict
# copy beside the data file comes in German, with Qt's own "Ja" and "Nein"
# from the catalogue the zip carries. "Nein" changes nothing.
# Usage: german.sh ZIP PREFIX_TEMPLATE
# shellcheck source=tests/windows/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
wine_init "$1" "$2"
locale -a | grep -qix 'de_DE.utf8' || e2e_fail "no de_DE.UTF-8 locale (scripts/test --windows makes it)"
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8

[ -f "$E2E_APP/translations/qtbase_de.qm" ] || e2e_fail "the zip has no translations\\qtbase_de.qm: $(ls -R "$E2E_APP")"
e2e_block 'Ann Lee' 30 "$(wine_now)" >"$E2E_DATA"
copy="$E2E_APP/pelnor.sync-conflict-20261215-101500-ABCDEFG.txt"
{ cat "$E2E_DATA"; e2e_block 'Cleo' 10 "$(wine_now)"; } >"$copy"
cp "$E2E_DATA" "$E2E_WORK/before"

# shellcheck disable=SC2119 # normal mode: no arguments
wine_run
box="$(e2e_window '^pelnor$' 60)"
text="$(wine_copied_text "$box")"
grep -qF 'Neben pelnor.txt liegt pelnor.sync-conflict-20261215-101500-ABCDEFG.txt: eine Kopie, die Syncthing angelegt hat' <<<"$text" \
    || e2e_fail "the question is not German: $text"
# Each with its mnemonic: "&Ja   &Nein".
grep -qE '(^|[[:space:]])&?Ja([[:space:]]|$)' <<<"$text" && grep -qE '(^|[[:space:]])&?Nein([[:space:]]|$)' <<<"$text" \
    || e2e_fail "the buttons are not Ja and Nein: $text"
# Esc answers "Nein".
xdotool key --window "$box" Escape
e2e_wait_gone "$box"
roster="$(e2e_window '^Quorvane$')"
xdotool key --window "$roster" alt+F4
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
[ -f "$copy" ] || e2e_fail "Nein took the copy away"
