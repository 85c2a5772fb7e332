#!/usr/bin/env bash
# Alert mode with one person due: "Done" beside the name, then "Close". The
# program ends with status 0 and the data file holds the moment of "Done" as
# the new last contact; the person who is not due is written back unchanged.
# Usage: alert-done.sh PELNOR
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1"

# Ann (10 days since 5 October) is due on the fixed clock; Bob is not.
{ e2e_block 'Ann Lee' 10 46300.5; e2e_block Bob 400 46300.5; } >"$E2E_DATA"
e2e_watch_maps "$E2E_WORK/maps.log"
e2e_run -m
reminder="$(e2e_window '^Quorvane$')"
# Only the reminder window is shown, and xev sees it mapped.
grep -q '^MapNotify' "$E2E_WORK/maps.log" || e2e_fail "xev logged no MapNotify for the reminder window"

# The first entry's "Done" (0, 7, 70 x 25 inside the box at 8, 32), then
# "Close" (248, 320, 75 x 25).
e2e_click "$reminder" 43 51
e2e_click "$reminder" 285 332
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"

value="$(e2e_contact_now 3)"
{ e2e_block 'Ann Lee' 10 "$value"; e2e_block Bob 400 46300.5; } >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" \
    || e2e_fail "the data file is not the roster with the new last contact: $(od -c "$E2E_DATA")"
e2e_log "last contact after Done: $value"
