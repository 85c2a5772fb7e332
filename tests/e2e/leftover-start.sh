#!/usr/bin/env bash
# A start that finds no data file but the leftover of a cut-off save beside
# it, holding Ann Lee: a box asks first, and nothing is written over the
# leftover. "no" (an alert start, Esc): the program ends, nothing changed.
# "yes" (a normal start, Enter): the leftover becomes the data file and the
# roster window lists Ann Lee; closing it saves her.
# Usage: leftover-start.sh PELNOR no|yes
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1"
case="$2"
# Only a window manager closes a window as its close box does.
e2e_start_wm

leftover="$E2E_APP/.pelnor.txt.Ab12Cd"
e2e_block 'Ann Lee' 30 46300.5 >"$leftover"
cp "$leftover" "$E2E_WORK/expected"

if [ "$case" = no ]; then
    e2e_run -m
else
    # shellcheck disable=SC2119 # normal mode: no arguments
    e2e_run
fi
box="$(e2e_window '^pelnor$')"
e2e_wait_active "$box"
if [ "$case" = no ]; then
    xdotool key Escape
    e2e_wait_exit 30
    [ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
    [ ! -e "$E2E_DATA" ] || e2e_fail "a data file was written: $(od -c "$E2E_DATA")"
    cmp -s "$leftover" "$E2E_WORK/expected" || e2e_fail "the leftover changed: $(ls -a "$E2E_APP")"
    exit 0
fi

xdotool key Return
e2e_wait_gone "$box"
roster="$(e2e_window '^Quorvane$')"
# The pointer rests on the roster window's empty corner so that the window
# manager's close key acts on it.
xdotool mousemove --sync --window "$roster" 686 440
xdotool key ctrl+alt+Escape
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the data file does not hold Ann Lee: $(od -c "$E2E_DATA")"
[ ! -e "$leftover" ] || e2e_fail "the leftover is still there beside the data file"
