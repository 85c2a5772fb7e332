#!/usr/bin/env bash
# "Later" in the reminder at logon, with the keyboard alone: Shift+Tab from
# "Close" reaches Ann's "Later", Space presses it, Enter closes. Her block
# then carries RemindFrom, the next midnight. A start the same day ends
# unseen; a start the next day lists her again.
# Usage: later-next-day.sh linux PELNOR | wine ZIP PREFIX_TEMPLATE
# shellcheck source=tests/scenarios/scenario.sh
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
sys_desktop

today="$(sys_today)"
ann=$((today - 30)).5
{ e2e_block 'Ann Lee' 10 "$ann"; e2e_block Carl 400000 "$ann"; } >"$E2E_DATA"
sys_start -m
reminder="$(e2e_window '^Quorvane$')"
sys_wait_front "$reminder"
sys_key "$reminder" shift+Tab space Return
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
{
    printf 'Name Ann Lee\r\nContactInterval 10\r\nLastContact %s\r\nRemindFrom %s\r\n\r\n' "$ann" $((today + 1))
    e2e_block Carl 400000 "$ann"
} >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "Later was not saved as expected: $(od -c "$E2E_DATA")"

# Later the same day: nobody to remind, no window.
scenario_start_unseen "the same day"

# The next day she is listed again; Enter closes and keeps the file.
sys_next_day
cp "$E2E_DATA" "$E2E_WORK/expected"
sys_start -m
reminder="$(e2e_window '^Quorvane$')"
sys_wait_front "$reminder"
sys_key "$reminder" Return
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS the next day"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the next day's start changed the file: $(od -c "$E2E_DATA")"
