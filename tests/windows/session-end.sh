#!/usr/bin/env bash
# Windows ending the session while the Windows program is open. Wine's
# wineboot --end-session does what Windows does at logoff: WM_QUERYENDSESSION
# and WM_ENDSESSION to every top-level window, and then it ends the process
# at once if it is still there. What the user recorded must be on disk:
# - the reminder, "Done" pressed on the first of two people due and the
#   window still open: that contact;
# - the roster window, a person just added: that person.
# Usage: session-end.sh ZIP PREFIX_TEMPLATE
# shellcheck source=tests/windows/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
wine_init "$1" "$2"

# end_session: ends the session as logoff does and waits for the program.
end_session() {
    wineboot --end-session >"$E2E_WORK/wineboot.log" 2>&1 || e2e_fail "wineboot: $(cat "$E2E_WORK/wineboot.log")"
    e2e_wait_exit 30
}

today="$(wine_now | cut -d. -f1)"
ann=$((today - 30)).5 bob=$((today - 20)).25
{ e2e_block 'Ann Lee' 10 "$ann"; e2e_block Bob 10 "$bob"; } >"$E2E_DATA"
before="$(wine_now)"
wine_run -m
reminder="$(e2e_window '^Quorvane$' 60)"
# The first entry's "Done" (0, 7, 70 x 25 inside the box at 8, 32).
e2e_click "$reminder" 43 51
end_session
after="$(wine_now)"
value="$(wine_expect_contact_between 3 "$before" "$after")"
{ e2e_block 'Ann Lee' 10 "$value"; e2e_block Bob 10 "$bob"; } >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "after the reminder: $(od -c "$E2E_DATA")"

# shellcheck disable=SC2119 # normal mode: no arguments
wine_run
roster="$(e2e_window '^Quorvane$' 60)"
e2e_add_person "$roster" 'Cid Moe' 30 3/10/2001
end_session
{ cat "$E2E_WORK/expected"; e2e_block 'Cid Moe' 30 36960; } >"$E2E_WORK/expected-added"
cmp -s "$E2E_DATA" "$E2E_WORK/expected-added" || e2e_fail "after the roster window: $(od -c "$E2E_DATA")"
