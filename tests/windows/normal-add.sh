#!/usr/bin/env bash
# The Windows program, normal mode: type a name and press Enter ("Add" opens
# the person dialog), fill the interval and the date, press Enter ("Ok"),
# close the roster window with Alt+F4. The data file then holds the person
# as entered, after the one who was there.
# Usage: normal-add.sh ZIP PREFIX_TEMPLATE
# shellcheck source=tests/windows/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
wine_init "$1" "$2"

e2e_block Bob 400000 46300.5 >"$E2E_DATA"
# shellcheck disable=SC2119 # normal mode: no arguments
wine_run
roster="$(e2e_window '^Quorvane$' 60)"
# The date in the regional format of Wine's English (United States) user:
# M/d/yyyy.
e2e_add_person "$roster" 'Ann Lee' 30 3/10/2001

xdotool key --window "$roster" alt+F4
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"

{ e2e_block Bob 400000 46300.5; e2e_block 'Ann Lee' 30 36960; } >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the data file does not hold Ann as entered: $(od -c "$E2E_DATA")"
