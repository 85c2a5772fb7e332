#!/usr/bin/env bash
# Normal mode: type a name and press Enter ("Add" opens the person dialog),
# fill the interval and the date, press Enter ("Ok"), close the roster
# window. The data file then holds the person as entered, after the one who
# was there.
# Usage: normal-add.sh linux PELNOR | wine ZIP PREFIX_TEMPLATE
# shellcheck source=tests/scenarios/scenario.sh
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
sys_desktop

e2e_block Bob 400000 46300.5 >"$E2E_DATA"
# shellcheck disable=SC2119 # normal mode: no arguments
sys_start
roster="$(e2e_window '^Quorvane$')"
# 10 March 2001 in the Linux program's fallback date form (m/d/yy) and in
# that of Wine's English (United States) user (M/d/yyyy).
e2e_add_person "$roster" 'Ann Lee' 30 3/10/2001

sys_close_roster "$roster"
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"

{ e2e_block Bob 400000 46300.5; e2e_block 'Ann Lee' 30 36960; } >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the data file does not hold Ann as entered: $(od -c "$E2E_DATA")"
