#!/usr/bin/env bash
# The Windows program, alert mode with nobody due: no window is mapped, the
# program ends with status 0 and writes its data file back, CR LF lines.
# Usage: alert-nobody-due.sh ZIP PREFIX_TEMPLATE
# shellcheck source=tests/windows/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
wine_init "$1" "$2"

printf 'Name Bob\r\nContactInterval 400000\r\nLastContact 46300.50\r\n\r\n' >"$E2E_DATA"
touch -d '2001-01-01 00:00' "$E2E_DATA"
e2e_watch_maps "$E2E_WORK/maps.log"
wine_run -m
e2e_wait_exit 60
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
e2e_expect_no_map "$E2E_WORK/maps.log"

e2e_block Bob 400000 46300.5 >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the data file was not rewritten as expected: $(od -c "$E2E_DATA")"
# Its time was set to 1 January 2001, 00:00 UTC.
[ "$(stat -c %Y "$E2E_DATA")" -gt 978307200 ] || e2e_fail "the data file was not written"
