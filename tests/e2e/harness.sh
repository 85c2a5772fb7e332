# shellcheck shell=bash
# The variables set here are read by the scripts that source this file.
# shellcheck disable=SC2034

# End-to-end harness, sourced by the e2e tests, by the scenarios written for
# both systems (tests/scenarios, through the sys_* functions at the end), and
# by scripts/screenshots and scripts/full-disk-test: an Xvfb server of our
# own on a free display, a copy of the built program in a temporary folder
# beside its data file, and xdotool to drive it as a person would.
# Everything started here is ended when the sourcing script exits.
#
# Waiting is done on what can be seen (a window mapped, a process gone, an
# event logged) with a deadline, never by sleeping a fixed time.

set -euo pipefail

# ctest's SKIP_RETURN_CODE for the e2e tests.
E2E_SKIP=77
# How long a start may take to show its first window, or to end unseen.
E2E_START_LIMIT=30
# The moment the program's clock starts at (faketime's syntax) and its day
# serial: 15 December 2026, 12:00, local time.
E2E_NOW='2026-12-15 12:00:00'
E2E_NOW_SERIAL=46371.5

E2E_PIDS=()
E2E_WORK=""

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# e2e_skip REASON: what the test needs cannot be set up here. Run by hand it
# is skipped; under CI (PELNOR_CI=1, .ci/run) that is a failure, so that a
# broken display, bus or Wine cannot pass unseen.
e2e_skip() {
    [ -z "${PELNOR_CI:-}" ] || e2e_fail "cannot be set up (PELNOR_CI is set, so this is no skip): $*"
    echo "SKIP: $*" >&2
    exit "$E2E_SKIP"
}

e2e_log() {
    echo "e2e: $*" >&2
}

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "$E2E_WORK" ] && [ -z "${E2E_KEEP:-}" ]; then
        rm -rf "$E2E_WORK"
    fi
}

# e2e_require COMMAND PACKAGE: fails naming the Debian package to install.
e2e_require() {
    command -v "$1" >/dev/null || e2e_fail "$1 is missing: apt-get install $2 (scripts/test does)"
}

# e2e_place_program PELNOR DIR: the program in DIR as an install has it: a
# copy of it, its data file to be made beside it, and its windows' library
# (a link to the one built beside PELNOR).
e2e_place_program() {
    local program="$1" dir="$2" library
    library="$(cd "$(dirname "$program")" && pwd -P)/libpelnor-gui.so"
    cp "$program" "$dir/pelnor"
    [ ! -e "$library" ] || ln -sfn "$library" "$dir/libpelnor-gui.so"
}

# e2e_init PELNOR [--no-display]: a temporary folder with a copy of the
# program in app/, and an Xvfb server for it unless told otherwise. Sets
# E2E_WORK, E2E_APP, E2E_DATA and DISPLAY.
e2e_init() {
    local program="$1" display="${2:-}"
    [ -x "$program" ] || e2e_fail "no program at $program"
    E2E_WORK="$(mktemp -d "${TMPDIR:-/tmp}/pelnor-e2e.XXXXXX")"
    trap e2e_cleanup EXIT
    E2E_APP="$E2E_WORK/app"
    E2E_DATA="$E2E_APP/pelnor.txt"
    mkdir -p "$E2E_APP" "$E2E_WORK/runtime"
    chmod 700 "$E2E_WORK/runtime"
    e2e_place_program "$program" "$E2E_APP"

    # The program sees a fixed, plain setting: numbers with ".", dates in the
    # fallback form m/d/yy, days counted in UTC (or in the zone E2E_TZ
    # names), an X display and nothing else.
    export LC_ALL=C.UTF-8 TZ="${E2E_TZ:-UTC}" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_WORK/runtime"
    unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
    e2e_require xdotool xdotool
    compgen -G '/usr/lib/*/faketime/libfaketime.so.1' >/dev/null \
        || e2e_fail "libfaketime is missing: apt-get install faketime (scripts/test does)"
    [ "$display" = --no-display ] || e2e_start_xvfb
}

# e2e_free_display: prints a display number no X server uses now, well
# above those that -displayfd hands out first.
e2e_free_display() {
    local n
    for n in $(seq $((100 + RANDOM % 400)) 599); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            echo "$n"
            return
        fi
    done
    e2e_skip "no free display number"
}

# e2e_start_xvfb [NUMBER]: an Xvfb server on the display NUMBER, or on one it
# picks itself; sets DISPLAY and E2E_XVFB_PID.
e2e_start_xvfb() {
    command -v Xvfb >/dev/null || e2e_skip "Xvfb is not installed (apt-get install xvfb)"
    local fdfile="$E2E_WORK/display" where=(-displayfd 3)
    rm -f "$fdfile"
    # -displayfd: the server picks a free display number and writes it.
    [ -z "${1:-}" ] || where=(":$1" -displayfd 3)
    # -fp built-ins: only the fonts every X server has, so that a test that
    # relies on a font package no script installs fails here too.
    Xvfb "${where[@]}" -screen 0 1024x768x24 -nolisten tcp -noreset -fp built-ins \
        3>"$fdfile" >"$E2E_WORK/xvfb.log" 2>&1 &
    local pid=$!
    E2E_XVFB_PID=$pid
    E2E_PIDS+=("$pid")
    local deadline=$((SECONDS + 20))
    until [ -s "$fdfile" ] && grep -q '^[0-9][0-9]*$' "$fdfile"; do
        if ! kill -0 "$pid" 2>/dev/null; then
            cat "$E2E_WORK/xvfb.log" >&2
            e2e_skip "Xvfb could not start"
        fi
        [ $SECONDS -lt $deadline ] || e2e_skip "Xvfb reported no display within 20 s"
        sleep 0.05
    done
    DISPLAY=":$(head -n1 "$fdfile")"
    export DISPLAY
    xdotool getmouselocation >/dev/null 2>&1 || e2e_skip "Xvfb on $DISPLAY takes no connection"
}

# A minimal window manager, for what only a window manager does: closing a
# window the way its close box does (WM_DELETE_WINDOW).
e2e_start_wm() {
    e2e_require evilwm evilwm
    # Its default font "variable" comes from a font package; "fixed" is built
    # into every X server.
    evilwm -fn fixed >"$E2E_WORK/wm.log" 2>&1 &
    E2E_PIDS+=("$!")
    # A window manager owns the root window's redirect; poll until one does.
    local deadline=$((SECONDS + 20))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        [ $SECONDS -lt $deadline ] \
            || e2e_fail "the window manager did not start: $(cat "$E2E_WORK/wm.log")"
        sleep 0.05
    done
}

# e2e_watch_maps LOG: logs the root window's structure events (every window
# mapped on the screen) to LOG from now on; returns once the logger listens.
e2e_watch_maps() {
    local log="$1"
    e2e_require xev x11-utils
    stdbuf -oL xev -root -event substructure -event property >"$log" 2>&1 &
    E2E_PIDS+=("$!")
    # xev prints nothing before its first event: change a root property
    # until it reports that change.
    local deadline=$((SECONDS + 20))
    until grep -q '_PELNOR_E2E' "$log"; do
        [ $SECONDS -lt $deadline ] || e2e_fail "xev does not report root window events"
        xprop -root -format _PELNOR_E2E 8s -set _PELNOR_E2E listening
        sleep 0.05
    done
}

# e2e_expect_no_map LOG: after the program has ended, no window was mapped
# while LOG (from e2e_watch_maps) listened.
e2e_expect_no_map() {
    local log="$1" deadline=$((SECONDS + 20))
    # Every event the ended program caused is in the server's queue for xev;
    # one more property change marks the end of them.
    xprop -root -format _PELNOR_E2E_END 8s -set _PELNOR_E2E_END ended
    until grep -q '_PELNOR_E2E_END' "$log"; do
        [ $SECONDS -lt $deadline ] || e2e_fail "xev did not report the end marker"
        sleep 0.05
    done
    if grep -q '^MapNotify' "$log"; then
        e2e_fail "a window was mapped: $(grep -A2 '^MapNotify' "$log")"
    fi
}

# e2e_run [ARGS...]: starts the program copy on the fixed clock; sets E2E_PID
# to the program's own process.
# E2E_APP and E2E_LOG may be set for one call, to start another copy or to
# keep a second run's output apart.
e2e_run() {
    # libfaketime preloaded without the faketime wrapper, which would stand
    # between us and the program ($LIB is the loader's, not the shell's). A
    # sanitizer build must then not insist on coming first, and by default
    # does not report what the system's libraries leave at exit. A background
    # job of a script ignores SIGINT; a program the desktop starts does not,
    # so the signal's default is restored.
    # shellcheck disable=SC2016
    LD_PRELOAD='/usr/$LIB/faketime/libfaketime.so.1' FAKETIME="@$E2E_NOW" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}:verify_asan_link_order=0" \
        env --default-signal=INT "$E2E_APP/pelnor" "$@" >"${E2E_LOG:-$E2E_WORK/pelnor.log}" 2>&1 &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}

# e2e_window PATTERN [SECONDS] [OTHER]: waits for a visible window whose name
# matches PATTERN (a regular expression), other than the window OTHER, lying
# on the screen; prints its id.
e2e_window() {
    local pattern="$1" limit="${2:-$E2E_START_LIMIT}" other="${3:-}"
    local deadline=$((SECONDS + limit)) id="" x=""
    while :; do
        id="$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null \
            | grep -vx "${other:-none}" | tail -n1 || true)"
        if [ -n "$id" ]; then
            # A window may be mapped before it is moved to its place.
            x="$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | sed -n 's/^X=//p')"
            [ "${x:--1}" -ge 0 ] && break
        fi
        [ $SECONDS -lt $deadline ] \
            || e2e_fail "no window named $pattern on the screen within $limit s$(e2e_program_state)"
        sleep 0.05
    done
    echo "$id"
}

e2e_program_state() {
    if kill -0 "$E2E_PID" 2>/dev/null; then
        echo " (the program is running)"
    else
        echo " (the program has ended; its output: $(cat "$E2E_WORK/pelnor.log"))"
    fi
}

# e2e_click WINDOW X Y: a left click at X, Y inside WINDOW's client area.
e2e_click() {
    xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}

# e2e_add_person ROSTER NAME INTERVAL DATE: in the roster window ROSTER,
# types NAME under "Add new person" and presses Enter ("Add" opens the
# person dialog), then types INTERVAL and DATE over the dialog's fields and
# presses Enter ("Ok"); returns once the dialog is gone.
e2e_add_person() {
    local roster="$1" name="$2" interval="$3" date="$4" dialog
    # The name field (16, 40, 137 x 21 inside "Add new person" at 432, 80).
    e2e_click "$roster" 516 130
    xdotool type --delay 20 "$name"
    xdotool key Return
    dialog="$(e2e_window '^Edit Person$')"
    # The interval field (16, 80, 81 x 21), then the last contact field
    # (112, 80, 81 x 21); each is emptied first.
    e2e_click "$dialog" 56 90
    xdotool key ctrl+a
    xdotool type --delay 20 "$interval"
    e2e_click "$dialog" 152 90
    xdotool key ctrl+a
    xdotool type --delay 20 "$date"
    xdotool key Return
    e2e_wait_gone "$dialog"
}

# e2e_address_book: a phone's vCard export: Ann Lee in 2.1 with quoted-
# printable, Zoë Stone in 3.0, a card with an e-mail address alone, and Bob,
# who is in the roster already.
e2e_address_book() {
    printf 'BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Lee;Ann;;;\r\n'
    printf 'FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=41=6E=6E=20=4C=65=65\r\nEND:VCARD\r\n'
    printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zo\xC3\xAB Stone\r\nN:Stone;Zo\xC3\xAB;;;\r\nEND:VCARD\r\n'
    printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:someone@example.org\r\nEND:VCARD\r\n'
    printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob\r\nEND:VCARD\r\n'
}

# e2e_wait_gone WINDOW [SECONDS]: waits until WINDOW is no longer mapped.
e2e_wait_gone() {
    local id="$1" limit="${2:-30}"
    local deadline=$((SECONDS + limit))
    while xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'; do
        [ $SECONDS -lt $deadline ] || e2e_fail "window $id still shown after $limit s"
        sleep 0.05
    done
}

# e2e_activate_other: another client's window, active, as when the user
# works in another program.
e2e_activate_other() {
    xev -geometry 100x100+0+0 -name other >/dev/null 2>&1 &
    E2E_PIDS+=("$!")
    local other
    other="$(e2e_window '^other$')"
    xdotool windowactivate --sync "$other" 2>/dev/null || xdotool windowfocus --sync "$other"
}

# e2e_wait_active WINDOW [SECONDS]: waits until the window manager names
# WINDOW the active window.
e2e_wait_active() {
    local window="$1" deadline=$((SECONDS + ${2:-10}))
    until [ "$(printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p' | cut -d, -f1)")" -eq "$window" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "window $window was not activated: $(xprop -root _NET_ACTIVE_WINDOW)"
        sleep 0.05
    done
}

# e2e_wait_exit [SECONDS]: waits for the program to end; sets E2E_STATUS.
# e2e_running PID: whether the process still runs (a zombie has ended; wait
# reaps it).
e2e_running() {
    kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" != Z ]
}

# e2e_wait_exit [SECONDS] [PID]: waits for the program (or PID) to end; sets
# E2E_STATUS.
e2e_wait_exit() {
    local limit="${1:-30}" pid="${2:-$E2E_PID}"
    local deadline=$((SECONDS + limit))
    while e2e_running "$pid"; do
        if [ $SECONDS -ge $deadline ]; then
            e2e_fail "the program did not end within $limit s"
        fi
        sleep 0.05
    done
    E2E_STATUS=0
    wait "$pid" || E2E_STATUS=$?
}

# e2e_contact_now LINE: the last contact on line LINE of the data file, which
# must be a contact recorded on the fixed clock (within a minute after its
# start); prints it.
e2e_contact_now() {
    local line value
    line="$(sed -n "${1}p" "$E2E_DATA")"
    value="${line#LastContact }"
    value="${value%$'\r'}"
    awk -v v="$value" -v now="$E2E_NOW_SERIAL" 'BEGIN { exit !(v >= now && v < now + 60 / 86400) }' \
        || e2e_fail "last contact $value is not the moment of Done (about $E2E_NOW_SERIAL)"
    echo "$value"
}

# e2e_block NAME INTERVAL LASTCONTACT: one person's four lines, as the
# program writes them.
e2e_block() {
    printf 'Name %s\r\nContactInterval %s\r\nLastContact %s\r\n\r\n' "$1" "$2" "$3"
}

# e2e_copied_text WINDOW: what Ctrl+C, pressed with WINDOW in front, puts on
# the clipboard, as X shows it.
e2e_copied_text() {
    local window="$1" deadline=$((SECONDS + 20)) text=""
    e2e_require xclip xclip
    printf '' | xclip -selection clipboard
    while [ -z "$text" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "nothing was copied from window $window"
        xdotool key ctrl+c
        sleep 0.2
        text="$(xclip -o -selection clipboard 2>/dev/null || true)"
    done
    printf '%s\n' "$text"
}

# The per-system part of the scenarios in tests/scenarios, which run on
# Linux and under Wine alike: the Linux program here, on the fixed clock, its
# windows given the focus by a window manager as on a desktop.
# tests/windows/harness.sh defines each sys_* function anew.

# sys_init PELNOR: the program's copy and an Xvfb server (e2e_init); SYS_ARGC
# is the number of arguments this took.
sys_init() {
    e2e_init "$1"
    SYS_ARGC=1
}

# sys_desktop: a window manager, where the scenario closes windows or waits
# for them to be in front.
sys_desktop() {
    e2e_start_wm
}

# sys_start [ARGS...]: starts the program.
sys_start() {
    e2e_run "$@"
}

# sys_today: today's day serial, on the fixed clock.
sys_today() {
    echo "${E2E_NOW_SERIAL%.*}"
}

# sys_contact_now LINE: the last contact on line LINE of the data file is a
# moment of the last start's run (within a minute after the fixed moment);
# prints it.
sys_contact_now() {
    e2e_contact_now "$1"
}

# sys_next_day: the next start runs the next morning.
sys_next_day() {
    E2E_NOW='2026-12-16 09:00:00'
}

# sys_wait_front WINDOW: waits until WINDOW is in front, where the keys go.
sys_wait_front() {
    e2e_wait_active "$1" "${2:-10}"
}

# sys_key WINDOW KEY...: the keys, pressed in the window in front (WINDOW).
sys_key() {
    shift
    xdotool key "$@"
}

# sys_type WINDOW TEXT: TEXT typed into the window in front (WINDOW).
sys_type() {
    xdotool type --delay "${3:-20}" "$2"
}

# sys_type_path WINDOW PATH: PATH typed into a file dialog's name field.
sys_type_path() {
    xdotool type --delay 20 "$2"
}

# sys_close_roster WINDOW: closes the roster window WINDOW as its close box
# does: the window manager's close key, which acts on its current window, so
# the roster window is made that first (a dialog just closed may leave none)
# and the pointer rests on its empty corner.
sys_close_roster() {
    xdotool windowactivate --sync "$1"
    xdotool mousemove --window "$1" 686 440
    xdotool key ctrl+alt+Escape
}

# sys_copied_text WINDOW: what Ctrl+C copies from WINDOW, in front.
sys_copied_text() {
    e2e_copied_text "$1"
}

# sys_box_says BOX TEXT...: each TEXT is in the message box BOX. Qt's boxes
# copy nothing on X11: what they say is checked where a screen reader hears
# it (screen-reader.sh, orca.sh).
sys_box_says() {
    :
}
