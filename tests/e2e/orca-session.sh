#!/usr/bin/env bash
# The screen reader's side of orca.sh, run as the first process of a process
# namespace of its own: a session bus (which starts the accessibility bus),
# speech-dispatcher speaking to its dummy module, and Orca logging what it
# says. Inside the namespace Orca sees no other Orca of the same user, which
# it would refuse to run beside; ending this process ends everything here.
# Usage: orca-session.sh WORK (HOME and the XDG folders set by the caller)
set -euo pipefail
work="$1"

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus.new" 2>"$work/bus.log" &
until [ -s "$work/bus.new" ]; do sleep 0.05; done
# Only a complete address is published to the caller.
mv "$work/bus.new" "$work/bus"
DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"
export DBUS_SESSION_BUS_ADDRESS

# The dummy module needs an audio output that opens; libao's null driver is
# one on any machine.
mkdir -p "$work/speechd/modules" "$work/speechd-log"
echo default_driver=null >"$HOME/.libao"
cat >"$work/speechd/speechd.conf" <<CONF
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "libao"
CONF
speech-dispatcher --run-single --timeout 0 --config-dir "$work/speechd" --socket-path "$work/speechd.sock" \
    --pid-file "$work/speechd.pid" --log-dir "$work/speechd-log" >"$work/speechd.out" 2>&1 &
until [ -S "$work/speechd.sock" ]; do sleep 0.05; done
export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock"

# Settings of its own, from the defaults, and no braille; every utterance in
# its debug log. Orca writes that log through a buffer it never flushes,
# except to a terminal: it writes to script's, and script to the file, line
# by line as they come.
orca=(orca --user-prefs "$work/orca-prefs" --disable braille --disable braille-monitor --debug-file /dev/tty)
script --quiet --flush --command "$(printf '%q ' exec "${orca[@]}")" "$work/orca-debug.txt" \
    </dev/null >"$work/orca.out" 2>&1 &
wait
