#!/usr/bin/env bash
# Alert mode with nobody due: the program maps no window at all, ends with
# status 0 and writes the data file (a value in a non-canonical form comes
# back in the form the program writes, CR LF lines).
# Usage: alert-nobody-due.sh linux PELNOR | wine ZIP PREFIX_TEMPLATE
# shellcheck source=tests/scenarios/scenario.sh
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"

printf 'Name Bob\r\nContactInterval 400000\r\nLastContact 46300.50\r\n\r\n' >"$E2E_DATA"
touch -d '2001-01-01 00:00' "$E2E_DATA"
e2e_watch_maps "$E2E_WORK/maps.log"
sys_start -m
e2e_wait_exit "$E2E_START_LIMIT"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
e2e_expect_no_map "$E2E_WORK/maps.log"

e2e_block Bob 400000 46300.5 >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the data file was not rewritten as expected: $(od -c "$E2E_DATA")"
# Newer than the display the test started: written by this run.
[ "$E2E_DATA" -nt "$E2E_WORK/display" ] || e2e_fail "the data file was not written"
