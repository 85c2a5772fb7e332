#!/usr/bin/env bash
# The program as a screen reader gets it over AT-SPI, on a private session
# bus with the accessibility bus it starts.
# reminder (the default): the window announces itself as a dialog that says
# how many are due, its loose labels name each of them once with the date in
# full, the "Done" button says whose contact it records and when the last one
# was, pressing it brings a notification that says so and who is still due,
# and "Close" then saves the contact.
# roster: the roster window announces its current row as it opens and after
# the person dialog, focuses its current cell, reads dates in full, and the
# dialog's date field says its date in full and how to type one.
# Usage: screen-reader.sh PELNOR [reminder|roster]
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1"
case="${2:-reminder}"
e2e_require dbus-daemon dbus-daemon
[ -x /usr/libexec/at-spi-bus-launcher ] || e2e_fail "at-spi-bus-launcher is missing: apt-get install at-spi2-core (scripts/test does)"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null \
    || e2e_fail "AT-SPI for Python is missing: apt-get install python3-gi gir1.2-atspi-2.0 (scripts/test does)"

# The session bus, private to this test; it starts the accessibility bus
# when the program asks for it.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$E2E_WORK/bus" 2>"$E2E_WORK/bus.log" &
E2E_PIDS+=("$!")
deadline=$((SECONDS + 20))
until [ -s "$E2E_WORK/bus" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the session bus did not start: $(cat "$E2E_WORK/bus.log")"
    sleep 0.05
done
DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$E2E_WORK/bus")"
# Qt exposes its windows when a screen reader runs; here none is asked.
export DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

if [ "$case" = roster ]; then
    # By next contact: Bob Stone (overdue since October 15), Ann Lee, Cid.
    { e2e_block 'Ann Lee' 30 46360; e2e_block 'Bob Stone' 10 46300.5; e2e_block Cid 40 46360; } >"$E2E_DATA"
    # The reader listens before the program starts, so that it hears the
    # window open.
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/screen_reader.py" 30 roster "$E2E_WORK/listening" \
        >"$E2E_WORK/heard.txt" 2>&1 &
    reader=$!
    E2E_PIDS+=("$reader")
    deadline=$((SECONDS + 20))
    until [ -s "$E2E_WORK/listening" ]; do
        if ! e2e_running "$reader" || [ $SECONDS -ge $deadline ]; then
            e2e_fail "the reader did not start: $(cat "$E2E_WORK/heard.txt")"
        fi
        sleep 0.05
    done
    # shellcheck disable=SC2119 # normal mode: no arguments
    e2e_run
    wait "$reader" || e2e_fail "$(cat "$E2E_WORK/heard.txt"); the program said: $(cat "$E2E_WORK/pelnor.log")"
    e2e_log "heard: $(tr '\n' ';' <"$E2E_WORK/heard.txt")"
    exit 0
fi

e2e_block 'Ann Lee' 10 46300.5 >"$E2E_DATA"
e2e_block 'Bob Stone' 10 46320.5 >>"$E2E_DATA"
e2e_run -m
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/screen_reader.py" 30 >"$E2E_WORK/heard.txt" 2>&1 \
    || e2e_fail "$(cat "$E2E_WORK/heard.txt"); the program said: $(cat "$E2E_WORK/pelnor.log")"
e2e_log "heard: $(tr '\n' ';' <"$E2E_WORK/heard.txt")"
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
e2e_contact_now 3 >/dev/null
