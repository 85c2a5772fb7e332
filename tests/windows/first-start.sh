#!/usr/bin/env bash
# The Windows program's first start, from the unpacked zip: no data file, so
# the box "File not found." comes first, then the roster window; closing it
# makes the data file beside pelnor.exe.
# Usage: first-start.sh ZIP PREFIX_TEMPLATE
# shellcheck source=tests/windows/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
wine_init "$1" "$2"

# shellcheck disable=SC2119 # normal mode: no arguments
wine_run
box="$(e2e_window '^pelnor$' 60)"
text="$(wine_copied_text "$box")"
grep -qx 'File not found.' <<<"$text" || e2e_fail "the box says: $text"
xdotool key --window "$box" Return
e2e_wait_gone "$box"
roster="$(e2e_window '^Quorvane$')"
xdotool key --window "$roster" alt+F4
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
[ -f "$E2E_DATA" ] || e2e_fail "no data file beside pelnor.exe: $(ls "$E2E_APP")"
[ ! -s "$E2E_DATA" ] || e2e_fail "the empty roster's file holds: $(od -c "$E2E_DATA")"
