#!/usr/bin/env bash
# The daily reminder's systemd user units, as scripts/install writes them:
# systemd-analyze verifies them, and the service's command line, run as
# written, shows the reminder when somebody is due (CASE due), maps no window
# when nobody is (nobody-due), and, firing while Pelnor is open in normal
# mode (while-open) or with the logon reminder (while-reminder-open), hands
# over to it: ends 0 at once, shows nothing of its own, touches no data, and
# the open window becomes the active one. For a program in a folder whose
# name holds what a unit's command line treats specially (odd-path), the
# command as systemd reads it runs that program in alert mode.
# Usage: daily-units.sh PELNOR CASE
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1"
case_name="$2"
e2e_require systemd-analyze systemd

units="$E2E_WORK/units"
"$(dirname "${BASH_SOURCE[0]}")/../../scripts/daily-units" "$E2E_APP/pelnor" 10:00 "$units"
# With no user manager running, the private runtime folder e2e_init made is
# where systemd-analyze keeps its state.
(cd "$units" && systemd-analyze verify --user ./pelnor-daily.timer ./pelnor-daily.service) \
    || e2e_fail "systemd-analyze does not accept the units"
grep -qx 'OnCalendar=\*-\*-\* 10:00:00' "$units/pelnor-daily.timer" || e2e_fail "the timer does not fire at 10:00"
grep -qx 'Persistent=true' "$units/pelnor-daily.timer" || e2e_fail "the timer does not catch up"

# The service's command line: the program, quoted, and the alert switch.
exec_line="$(sed -n 's/^ExecStart=//p' "$units/pelnor-daily.service")"
[ "$exec_line" = "\"$E2E_APP/pelnor\" -m" ] || e2e_fail "unexpected ExecStart: $exec_line"

case "$case_name" in
due)
    e2e_block 'Ann Lee' 10 46300.5 >"$E2E_DATA"
    e2e_run -m
    reminder="$(e2e_window '^Quorvane$')"
    e2e_click "$reminder" 285 332  # "Close"
    e2e_wait_exit 30
    [ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
    ;;
nobody-due)
    e2e_block Bob 400 46300.5 >"$E2E_DATA"
    e2e_watch_maps "$E2E_WORK/maps.log"
    e2e_run -m
    e2e_wait_exit 30
    [ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
    e2e_expect_no_map "$E2E_WORK/maps.log"
    ;;
while-open | while-reminder-open)
    e2e_start_wm
    { e2e_block Due 10 46300.5; e2e_block Bob 400 46300.5; } >"$E2E_DATA"
    cp "$E2E_DATA" "$E2E_WORK/before"
    if [ "$case_name" = while-open ]; then e2e_run; else e2e_run -m; fi
    first=$E2E_PID
    open="$(e2e_window '^Quorvane$')"
    # The user works in another program when the timer fires.
    e2e_activate_other

    E2E_LOG="$E2E_WORK/daily.log" e2e_run -m
    e2e_wait_exit 10
    [ "$E2E_STATUS" -eq 0 ] || e2e_fail "the daily check ended with $E2E_STATUS: $(cat "$E2E_WORK/daily.log")"
    cmp -s "$E2E_DATA" "$E2E_WORK/before" || e2e_fail "the daily check touched the data file"
    [ "$(xdotool search --onlyvisible --name '^Quorvane$' | wc -l)" -eq 1 ] \
        || e2e_fail "the daily check showed a window of its own"
    e2e_wait_active "$open"
    e2e_running "$first" || e2e_fail "the open Pelnor ended"
    ;;
odd-path)
    # Each character where it would do harm: a specifier (%h), a variable
    # (${HOME}), $$, a C escape (\x24), quotes and backslashes, which
    # systemd refuses in the path it runs.
    odd="$E2E_WORK/"$'a b %h ${HOME} $$ "q" \'s\' \\x24 \\'
    mkdir -p "$odd"
    e2e_place_program "$1" "$odd"
    "$(dirname "${BASH_SOURCE[0]}")/../../scripts/daily-units" "$odd/pelnor" 10:00 "$E2E_WORK/odd-units"
    exec_line="$(sed -n 's/^ExecStart=//p' "$E2E_WORK/odd-units/pelnor-daily.service")"
    (cd "$E2E_WORK/odd-units" && systemd-analyze verify --user ./pelnor-daily.timer ./pelnor-daily.service) \
        || e2e_fail "systemd-analyze does not accept ExecStart=$exec_line"
    # At debug level it also prints each unit as it read it, the service's
    # command line among it, in shell quoting.
    (cd "$E2E_WORK/odd-units" \
        && SYSTEMD_LOG_LEVEL=debug systemd-analyze verify --user ./pelnor-daily.timer ./pelnor-daily.service) \
        >"$E2E_WORK/odd-units.txt" 2>/dev/null
    [ "$(grep -c 'Command Line: ' "$E2E_WORK/odd-units.txt")" -eq 1 ] \
        || e2e_fail "systemd-analyze showed no single command line: $(cat "$E2E_WORK/odd-units.txt")"
    command="$(sed -n 's/^[[:space:]]*Command Line: //p' "$E2E_WORK/odd-units.txt")"
    # It shows the words before the variable substitution it makes when it
    # runs them, which a leading ":" turns off.
    if [[ "$command" == *'$'* && ! "$exec_line" =~ ^[-@+!]*: ]]; then
        e2e_fail "systemd substitutes variables in $command when it runs it (ExecStart=$exec_line)"
    fi
    words=()
    eval "words=($command)"

    # Nobody due for a century, and a data file in a form the program
    # rewrites: only the program in $odd, started in alert mode, ends at
    # once (in normal mode its window stays) and rewrites it.
    printf 'Name Bob\r\nContactInterval 36500\r\nLastContact 46300.50\r\n\r\n' >"$odd/pelnor.txt"
    "${words[@]}" >"$E2E_WORK/pelnor.log" 2>&1 &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
    e2e_wait_exit 30
    [ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS of ExecStart=$exec_line; output: $(cat "$E2E_WORK/pelnor.log")"
    e2e_block Bob 36500 46300.5 >"$E2E_WORK/expected"
    cmp -s "$odd/pelnor.txt" "$E2E_WORK/expected" || e2e_fail "ExecStart=$exec_line did not run the program in $odd"
    ;;
*) e2e_fail "unknown case $case_name" ;;
esac
