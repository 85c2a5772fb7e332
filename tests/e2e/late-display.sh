#!/usr/bin/env bash
# The display is not there when the program starts, as at a busy logon: for
# half a second nothing listens, then for a second and a half (longer than
# the program's longest pause between attempts) a server hangs up on every
# new connection, as a busy X server now and then does, and only then does
# the real display come up. The program keeps trying, touching no data
# meanwhile, and then shows the reminder as usual.
# Usage: late-display.sh PELNOR HANGUP_DISPLAY
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1" --no-display
hangup="$2"

e2e_block 'Ann Lee' 10 46300.5 >"$E2E_DATA"
cp -p "$E2E_DATA" "$E2E_WORK/before"
number="$(e2e_free_display)"
export DISPLAY=":$number"
e2e_run -m
sleep 0.5  # the late display is what is tested, not a wait
mkfifo "$E2E_WORK/hangup"
"$hangup" "$number" 1.5 >"$E2E_WORK/hangup" 2>&1 &
E2E_PIDS+=("$!")
exec 4<"$E2E_WORK/hangup"
read -r -t 20 ready <&4 || true
[ "${ready:-}" = listening ] || e2e_fail "the hanging-up display did not start: ${ready:-nothing}"
read -r -t 20 result <&4 || e2e_fail "the hanging-up display did not end"
e2e_log "the display that was not yet there $result"
if ! e2e_running "$E2E_PID"; then
    e2e_wait_exit 1
    e2e_fail "the program did not wait for the display (status $E2E_STATUS): $(cat "$E2E_WORK/pelnor.log")"
fi
case "$result" in
    "hung up on 0 connections") e2e_fail "the program did not try the display while it hung up" ;;
esac
cmp -s "$E2E_DATA" "$E2E_WORK/before" || e2e_fail "the data file changed before a display was reached"
[ "$E2E_DATA" -nt "$E2E_WORK/before" ] && e2e_fail "the data file was written before a display was reached"

e2e_start_xvfb "$number"
reminder="$(e2e_window '^Quorvane$')"
# "Close" (248, 320, 75 x 25).
e2e_click "$reminder" 285 332
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
cmp -s "$E2E_DATA" "$E2E_WORK/before" || e2e_fail "the roster was not written back as it was: $(od -c "$E2E_DATA")"
