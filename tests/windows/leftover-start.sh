#!/usr/bin/env bash
# The Windows program finds no data file but the leftover of a cut-off save
# beside it (as a save of an earlier version, killed between its two moves,
# left it), holding Ann Lee. An alert start asks first and must not end
# unseen; No (Esc) ends it with nothing written. A normal start then asks
# again; Yes (Enter) makes the leftover the data file, and the roster window
# lists Ann Lee, whom closing it saves.
# Usage: leftover-start.sh ZIP PREFIX_TEMPLATE
# shellcheck source=tests/windows/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
wine_init "$1" "$2"

leftover="$E2E_APP/.pelnor.txt.Ab12Cd"
e2e_block 'Ann Lee' 30 46300.5 >"$leftover"
cp "$leftover" "$E2E_WORK/expected"

wine_run -m
box="$(e2e_window '^pelnor$' 60)"
text="$(wine_copied_text "$box")"
grep -q 'pelnor.txt is missing' <<<"$text" || e2e_fail "the box says: $text"
grep -qF '.pelnor.txt.Ab12Cd' <<<"$text" || e2e_fail "the box does not name the leftover: $text"
grep -q ', 1 person:' <<<"$text" || e2e_fail "the box does not count Ann Lee: $text"
xdotool key --window "$box" Escape
e2e_wait_exit 60
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS after No; output: $(cat "$E2E_WORK/pelnor.log")"
[ ! -e "$E2E_DATA" ] || e2e_fail "No wrote a data file: $(od -c "$E2E_DATA")"
cmp -s "$leftover" "$E2E_WORK/expected" || e2e_fail "No changed the leftover: $(ls -a "$E2E_APP")"

# shellcheck disable=SC2119 # normal mode: no arguments
wine_run
box="$(e2e_window '^pelnor$' 60)"
xdotool key --window "$box" Return
e2e_wait_gone "$box"
roster="$(e2e_window '^Quorvane$')"
xdotool key --window "$roster" alt+F4
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS after Yes; output: $(cat "$E2E_WORK/pelnor.log")"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the data file does not hold Ann Lee: $(od -c "$E2E_DATA")"
[ ! -e "$leftover" ] || e2e_fail "the leftover is still there beside the data file"
