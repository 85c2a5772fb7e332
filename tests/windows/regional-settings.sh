#!/usr/bin/env bash
# The Windows program under German regional settings, set as the user sets
# them (sShortDate dd.MM.yyyy and sDecimal "," under HKCU\Control Panel\
# International): the person dialog shows the last contact as 15.12.2026,
# and the data file, read with the comma, is written back with it.
# Usage: regional-settings.sh ZIP PREFIX_TEMPLATE
# shellcheck source=tests/windows/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
wine_init "$1" "$2"

key='HKCU\Control Panel\International'
wine reg add "$key" /v sShortDate /d dd.MM.yyyy /f >/dev/null 2>&1 || e2e_fail "reg add sShortDate failed"
wine reg add "$key" /v sDecimal /d , /f >/dev/null 2>&1 || e2e_fail "reg add sDecimal failed"

# 15 December 2026, 12:00.
e2e_block 'Ann Lee' 400000 46371,5 >"$E2E_DATA"
cp "$E2E_DATA" "$E2E_WORK/before"
# shellcheck disable=SC2119 # normal mode: no arguments
wine_run
roster="$(e2e_window '^Quorvane$' 60)"
# Ann's row, the first under the grid's heading row (16 pixels high).
e2e_click "$roster" 60 26
dialog="$(e2e_window '^Edit Person$')"
# The last contact field (112, 80, 81 x 21), its text copied.
e2e_click "$dialog" 152 90
xdotool key ctrl+a
shown="$(wine_copied_text "$dialog")"
[ "$shown" = 15.12.2026 ] || e2e_fail "the last contact is shown as '$shown', not 15.12.2026"
# "Cancel" (16, 120, 81 x 25).
e2e_click "$dialog" 56 132
e2e_wait_gone "$dialog"

xdotool key --window "$roster" alt+F4
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
cmp -s "$E2E_DATA" "$E2E_WORK/before" || e2e_fail "the data file was not written back with the comma: $(od -c "$E2E_DATA")"
