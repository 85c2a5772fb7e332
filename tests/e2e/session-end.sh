#!/usr/bin/env bash
# The desktop ends the program while a recorded contact is not yet saved:
# "Done" beside Ann in the reminder, "Run" (the roster window appears, so the
# click has been handled), then the session ends by ROUTE:
#   TERM, HUP, INT  the signal; the program saves and ends with status 0
#   display-gone    the X server is killed; Qt ends the program with status 1
# Either way the data file then holds the contact.
# Usage: session-end.sh PELNOR ROUTE
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1"
route="$2"

{ e2e_block 'Ann Lee' 10 46300.5; e2e_block Bob 400 46300.5; } >"$E2E_DATA"
e2e_run -m
reminder="$(e2e_window '^Quorvane$')"
# The first entry's "Done" (0, 7, 70 x 25 inside the box at 8, 32), then
# "Run" (168, 320, 75 x 25).
e2e_click "$reminder" 43 51
e2e_click "$reminder" 205 332
e2e_wait_gone "$reminder"
e2e_window '^Quorvane$' 30 "$reminder" >/dev/null
cmp -s "$E2E_DATA" <({ e2e_block 'Ann Lee' 10 46300.5; e2e_block Bob 400 46300.5; }) \
    || e2e_fail "the data file changed before the session ended"

case "$route" in
    TERM | HUP | INT)
        kill -s "$route" "$E2E_PID"
        expected=0
        ;;
    display-gone)
        kill -KILL "$E2E_XVFB_PID"
        expected=1
        ;;
    *) e2e_fail "unknown route $route" ;;
esac
e2e_wait_exit 30
[ "$E2E_STATUS" -eq "$expected" ] \
    || e2e_fail "exit status $E2E_STATUS, expected $expected; output: $(cat "$E2E_WORK/pelnor.log")"

value="$(e2e_contact_now 3)"
{ e2e_block 'Ann Lee' 10 "$value"; e2e_block Bob 400 46300.5; } >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the data file is not the roster with the new contact: $(od -c "$E2E_DATA")"
[ -z "$(find "$E2E_APP" -name '.pelnor.txt.*')" ] || e2e_fail "a temporary file was left: $(ls -a "$E2E_APP")"
e2e_log "after $route: status $E2E_STATUS, last contact $value"
