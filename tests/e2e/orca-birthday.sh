#!/usr/bin/env bash
# Birthdays in the reminder as Orca speaks it: as the window opens it names
# each entry with its birthday in full, the day and the age turned where the
# year is known, also for Bob Stone, who is listed for his birthday alone;
# after Space on Ann Lee's "Done" it says who is still due, each with the
# birthday that lists them.
# Usage: orca-birthday.sh PELNOR
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1"
# shellcheck source=tests/e2e/orca-harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/orca-harness.sh"
orca_start

# On the fixed clock (Tuesday 15 December 2026): Ann Lee is due; Bob Stone,
# contacted this morning, turns 40 tomorrow; Cid is due and has his
# birthday, year unknown, on Sunday.
{
    e2e_block 'Ann Lee' 10 46300.5
    printf 'Name Bob Stone\r\nContactInterval 30\r\nLastContact 46371\r\nBirthday 1986-12-16\r\n\r\n'
    printf 'Name Cid\r\nContactInterval 10\r\nLastContact 46320.5\r\nBirthday --12-20\r\n\r\n'
} >"$E2E_DATA"
skip="$(spoken | wc -l)"
e2e_run -m
e2e_window '^Quorvane$' >/dev/null

opening="$(hear 'Close push button')"
e2e_log "opening: $(tr '\n' '|' <<<"$opening")"
contains "$opening" 'Ann Lee, last contacted' \
    'Bob Stone, last contacted December 15, 2026; Birthday tomorrow, turns 40' \
    'Cid, last contacted October 25, 2026; Birthday on Sunday, December 20' 'Close push button' \
    || e2e_fail "the reminder opened without each birthday in full with its entry: $opening"
[[ "$opening" != *'Birthday on Sun,'* ]] || e2e_fail "a birthday was said in its short form: $opening"

# Past "Run" to the first "Done".
after Tab Tab 'Done: Ann Lee' >/dev/null
said="$(after space 'Ann Lee recorded')"
e2e_log "after Done: $(tr '\n' '|' <<<"$said")"
contains "$(tail -n1 <<<"$said")" 'Contact with Ann Lee recorded.' \
    '2 still due: Bob Stone (Birthday tomorrow, turns 40), Cid (Birthday on Sunday, December 20).' \
    || e2e_fail "after Done Orca did not say who is still due with their birthdays: $said"

xdotool key Return
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
