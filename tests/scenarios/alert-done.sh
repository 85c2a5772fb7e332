#!/usr/bin/env bash
# Alert mode with two persons due: the reminder "Quorvane" shows both (xev
# sees it mapped); "Done" beside the first, then "Close". The program ends
# with status 0 and the data file holds the moment of "Done" as Ann's last
# contact, time of day in the fraction, in CR LF lines; the others are
# written back as they were.
# Usage: alert-done.sh linux PELNOR | wine ZIP PREFIX_TEMPLATE
# shellcheck source=tests/scenarios/scenario.sh
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"

today="$(sys_today)"
# Ann and Bob are due (last contacted 30 and 20 days ago, every 10 days);
# Carl is not.
ann=$((today - 30)).5 bob=$((today - 20)).25
{ e2e_block 'Ann Lee' 10 "$ann"; e2e_block Bob 10 "$bob"; e2e_block Carl 400000 "$ann"; } >"$E2E_DATA"
e2e_watch_maps "$E2E_WORK/maps.log"
sys_start -m
reminder="$(e2e_window '^Quorvane$')"
grep -q '^MapNotify' "$E2E_WORK/maps.log" || e2e_fail "xev logged no MapNotify for the reminder window"

# The first entry's "Done" (0, 7, 70 x 25 inside the box at 8, 32), then
# "Close" (248, 320, 75 x 25).
e2e_click "$reminder" 43 51
e2e_click "$reminder" 285 332
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"

value="$(sys_contact_now 3)"
[[ "$value" == *.* ]] || e2e_fail "last contact $value has no time of day"
{ e2e_block 'Ann Lee' 10 "$value"; e2e_block Bob 10 "$bob"; e2e_block Carl 400000 "$ann"; } >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" \
    || e2e_fail "the data file is not the roster with the new last contact: $(od -c "$E2E_DATA")"
e2e_log "last contact after Done: $value"
