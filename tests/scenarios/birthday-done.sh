#!/usr/bin/env bash
# A birthday typed into the person dialog, then in the reminder at logon the
# day before. Bea's birthday, tomorrow, is typed with the keyboard alone:
# Ctrl+F, "Bea", Enter, F2, Tab to "Birthday", month/day/year as the
# regional format here writes dates, Enter for "Ok". Bea, contacted
# yesterday, is not due otherwise, yet the quiet alert start shows the
# reminder with her entry. Tab to her "Done", Space, Enter for "Close", with the keyboard
# alone: her block then holds the contact's moment and BirthdayGreeted with
# today's date. A second start the same day ends unseen.
# Usage: birthday-done.sh linux PELNOR | wine ZIP PREFIX_TEMPLATE
# shellcheck source=tests/scenarios/scenario.sh
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
sys_desktop

# A day serial as the data file's dates write it, in UTC as the program
# counts days here.
day_text() {
    date -u -d "1899-12-30 +$1 days" "+$2"
}

today="$(sys_today)"
# Born in a leap year: tomorrow's day is hers whatever today is.
birthday="1988-$(day_text $((today + 1)) %m-%d)"
bea=$((today - 1)).5
bea_lines() {
    printf 'Name Bea\r\nContactInterval 30\r\nLastContact %s\r\nBirthday %s\r\n%s\r\n' "$1" "$birthday" "$2"
}
{ e2e_block Bea 30 "$bea"; e2e_block Carl 400000 "$bea"; } >"$E2E_DATA"
# shellcheck disable=SC2119 # normal mode: no arguments
sys_start
roster="$(e2e_window '^Quorvane$')"
sys_wait_front "$roster" "$E2E_START_LIMIT"
sys_key "$roster" ctrl+f
sys_type "$roster" Bea 50
sys_key "$roster" Return F2
dialog="$(e2e_window '^Edit Person$')"
sys_wait_front "$dialog"
sys_key "$dialog" Tab Tab Tab Tab
sys_type "$dialog" "$(day_text $((today + 1)) %m/%d)/1988"
sys_key "$dialog" Return
e2e_wait_gone "$dialog"
sys_close_roster "$roster"
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
{ bea_lines "$bea" ''; e2e_block Carl 400000 "$bea"; } >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the typed birthday is not in Bea's block: $(od -c "$E2E_DATA")"

sys_start -m
reminder="$(e2e_window '^Quorvane$')"
sys_wait_front "$reminder"
# "Close" has the focus; Tab reaches "Run", then Bea's "Done".
sys_key "$reminder" Tab Tab space Return
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"

value="$(sys_contact_now 3)"
{ bea_lines "$value" "BirthdayGreeted $(day_text "$today" %F)"$'\r\n'; e2e_block Carl 400000 "$bea"; } \
    >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" \
    || e2e_fail "Done did not record the contact and the greeting: $(od -c "$E2E_DATA")"

# Greeted, and nobody due: the same day's start shows no window.
scenario_start_unseen "the same day"
