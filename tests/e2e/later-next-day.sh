#!/usr/bin/env bash
# "Later" in the reminder at logon, with the keyboard alone: Shift+Tab from
# "Close" reaches Ann's "Later", Space presses it, Enter closes. Her block
# then carries RemindFrom, the next midnight. A start the same day ends
# unseen; a start the next morning, by the faked clock, lists her again.
# Usage: later-next-day.sh PELNOR
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1"
e2e_start_wm

{ e2e_block 'Ann Lee' 10 46300.5; e2e_block Bob 400 46300.5; } >"$E2E_DATA"
e2e_run -m
reminder="$(e2e_window '^Quorvane$')"
e2e_wait_active "$reminder"
xdotool key shift+Tab space Return
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
{
    printf 'Name Ann Lee\r\nContactInterval 10\r\nLastContact 46300.5\r\nRemindFrom 46372\r\n\r\n'
    e2e_block Bob 400 46300.5
} >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "Later was not saved as expected: $(od -c "$E2E_DATA")"

# Later the same day: nobody to remind, no window.
e2e_watch_maps "$E2E_WORK/maps.log"
e2e_run -m
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS the same day"
e2e_expect_no_map "$E2E_WORK/maps.log"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the same day's start changed the file: $(od -c "$E2E_DATA")"

# The next morning she is listed again; Enter closes and keeps the file.
E2E_NOW='2026-12-16 09:00:00'
e2e_run -m
reminder="$(e2e_window '^Quorvane$')"
e2e_wait_active "$reminder"
xdotool key Return
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS the next day"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the next day's start changed the file: $(od -c "$E2E_DATA")"
