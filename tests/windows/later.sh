#!/usr/bin/env bash
# The Windows program's "Later", with the keyboard alone: in the reminder at
# logon, Shift+Tab from "Close" reaches Ann's "Later", Space presses it and
# Enter closes; her block then carries RemindFrom, the next midnight. A
# start the same day ends unseen. Wine's clock cannot be moved here, so the
# next day is played by a postponement that has passed: she is listed again.
# Usage: later.sh ZIP PREFIX_TEMPLATE
# shellcheck source=tests/windows/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
wine_init "$1" "$2"

today="$(wine_now | cut -d. -f1)"
ann=$((today - 30)).5
{ e2e_block 'Ann Lee' 10 "$ann"; e2e_block Carl 400000 "$ann"; } >"$E2E_DATA"
wine_run -m
reminder="$(e2e_window '^Quorvane$' 60)"
xdotool key --window "$reminder" shift+Tab space Return
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
postponed() {
    printf 'Name Ann Lee\r\nContactInterval 10\r\nLastContact %s\r\nRemindFrom %s\r\n\r\n' "$ann" "$1"
    e2e_block Carl 400000 "$ann"
}
postponed $((today + 1)) >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "Later was not saved as expected: $(od -c "$E2E_DATA")"

e2e_watch_maps "$E2E_WORK/maps.log"
wine_run -m
e2e_wait_exit 60
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS the same day"
e2e_expect_no_map "$E2E_WORK/maps.log"

postponed "$today" >"$E2E_DATA"
cp "$E2E_DATA" "$E2E_WORK/expected"
wine_run -m
reminder="$(e2e_window '^Quorvane$' 60)"
xdotool key --window "$reminder" Return
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS once the postponement passed"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the file changed: $(od -c "$E2E_DATA")"
