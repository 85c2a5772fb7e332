#!/usr/bin/env bash
# Normal mode: type a name and press Enter ("Add" opens the person dialog),
# fill interval and date, press Enter ("Ok"), close the roster window. The
# data file then holds the person as entered.
# Usage: normal-add.sh PELNOR
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1"
# Only a window manager closes a window as its close box does.
e2e_start_wm

e2e_block Bob 400 46300.5 >"$E2E_DATA"
# shellcheck disable=SC2119 # normal mode: no arguments
e2e_run
roster="$(e2e_window '^Quorvane$')"
e2e_add_person "$roster" 'Ann Lee' 30 3/10/2001

# The pointer rests on the roster window's empty corner so that the window
# manager's close key acts on it.
xdotool mousemove --sync --window "$roster" 686 440
xdotool key ctrl+alt+Escape
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"

{ e2e_block Bob 400 46300.5; e2e_block 'Ann Lee' 30 36960; } >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the data file does not hold Ann as entered: $(od -c "$E2E_DATA")"
