# shellcheck shell=bash
# The variables set here are read by the scripts that source this file.
# shellcheck disable=SC2034

# End-to-end harness for the Windows program: the e2e harness's Xvfb server
# and xdotool (Wine shows a program's windows as X windows), with the zip's
# folder unpacked into a temporary folder and run under a Wine session of
# its own. Nothing here fixes the clock: the tests place the last contacts
# around the moment they start.
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/harness.sh"
# shellcheck source=tests/windows/wine-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"

wine_cleanup() {
    wine_session_end
    e2e_cleanup
}

# wine_init ZIP PREFIX_TEMPLATE: the zip unpacked into E2E_WORK/app (its
# pelnor\ folder), a copy of the prefix PREFIX_TEMPLATE with a wineserver of
# its own, and an Xvfb server. Sets E2E_WORK, E2E_APP, E2E_DATA and DISPLAY.
wine_init() {
    local zip="$1" template="$2"
    [ -f "$zip" ] || e2e_fail "no zip at $zip (scripts/windows makes it)"
    command -v wine >/dev/null || e2e_skip "Wine is not installed (apt-get install wine wine64)"
    e2e_require xdotool xdotool
    e2e_require unzip unzip
    E2E_WORK="$(mktemp -d "${TMPDIR:-/tmp}/pelnor-wine.XXXXXX")"
    trap wine_cleanup EXIT
    unzip -q "$zip" -d "$E2E_WORK/unzipped"
    E2E_APP="$E2E_WORK/app"
    mv "$E2E_WORK/unzipped/pelnor" "$E2E_APP"
    E2E_DATA="$E2E_APP/pelnor.txt"
    unset QT_QPA_PLATFORM QT_PLUGIN_PATH WINEPATH QT_SCALE_FACTOR
    export TZ=UTC LC_ALL=C.UTF-8
    # Wine's first start of a prefix takes a while.
    E2E_START_LIMIT=60
    wine_session_start "$E2E_WORK/prefix" "$template" || e2e_fail "no Wine session"
    e2e_start_xvfb
}

# wine_run [ARGS...]: starts pelnor.exe under Wine; sets E2E_PID, and
# E2E_STARTED to the moment of the start.
wine_run() {
    E2E_STARTED="$(wine_now)"
    wine "$E2E_APP/pelnor.exe" "$@" >"${E2E_LOG:-$E2E_WORK/pelnor.log}" 2>&1 &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}

# wine_type_path WINDOW PATH: types Z: and PATH into WINDOW's field, over
# what it held (a save dialog offers a name). Keys sent to a
# window (no window manager gives Wine the X focus here) lose their Shift,
# so the colon is sent as a key with Shift held; Wine finds files on Z:
# whatever the letter case.
wine_type_path() {
    xdotool key --window "$1" End shift+Home z shift+semicolon
    xdotool type --window "$1" --delay 20 "$2"
}

# wine_copied_text WINDOW: what Ctrl+C, pressed with WINDOW in front, puts on
# the clipboard (a Windows message box copies its title, text and buttons),
# as X shows it, without Windows' CR.
wine_copied_text() {
    local text
    text="$(e2e_copied_text "$1")"
    printf '%s\n' "${text//$'\r'/}"
}

# wine_now: the current moment as a day serial (days since 30 December 1899,
# the time of day as the fraction), in UTC as the program sees it here.
wine_now() {
    awk -v s="$(date +%s.%N)" 'BEGIN { printf "%.6f\n", s / 86400 + 25569 }'
}

# wine_expect_contact_between LINE FROM TO: the last contact on line LINE of
# the data file lies between the serials FROM and TO; prints it.
wine_expect_contact_between() {
    local value
    value="$(sed -n "${1}p" "$E2E_DATA")"
    value="${value#LastContact }"
    value="${value%$'\r'}"
    awk -v v="${value/,/.}" -v a="$2" -v b="$3" 'BEGIN { exit !(v >= a - 1e-6 && v <= b + 1e-6) }' \
        || e2e_fail "last contact $value is not between $2 and $3"
    echo "$value"
}

# The per-system part of the scenarios in tests/scenarios (see the Linux
# one in tests/e2e/harness.sh): the Windows program under Wine, on the real
# clock, without a window manager, so that keys are sent to a window
# rather than to the X focus, which Wine does not move.

# sys_init ZIP PREFIX_TEMPLATE: wine_init; SYS_ARGC is the number of
# arguments this took.
sys_init() {
    wine_init "$1" "$2"
    SYS_ARGC=2
}

# sys_desktop: nothing; Wine closes and activates its windows itself.
sys_desktop() {
    :
}

sys_start() {
    wine_run "$@"
}

# sys_today: today's day serial, in UTC as the program sees it.
sys_today() {
    wine_now | cut -d. -f1
}

# sys_contact_now LINE: the last contact on line LINE of the data file lies
# between the last start and now; prints it.
sys_contact_now() {
    wine_expect_contact_between "$1" "$E2E_STARTED" "$(wine_now)"
}

# sys_next_day: Wine's clock cannot be moved, so the postponements in the
# data file are moved back a day instead: the next start sees them passed as
# it would the next day.
sys_next_day() {
    awk '/^RemindFrom / { $2 = $2 - 1 "\r" } { print }' "$E2E_DATA" >"$E2E_DATA.next"
    mv "$E2E_DATA.next" "$E2E_DATA"
}

# sys_wait_front WINDOW: nothing; keys go to the window itself.
sys_wait_front() {
    :
}

sys_key() {
    local window="$1"
    shift
    xdotool key --window "$window" "$@"
}

sys_type() {
    xdotool type --window "$1" --delay "${3:-20}" "$2"
}

# sys_type_path WINDOW PATH: the Unix PATH typed into the system's file
# dialog WINDOW as Windows names it, on Wine's Z: drive.
sys_type_path() {
    wine_type_path "$1" "$(tr / '\\' <<<"$2")"
}

# sys_close_roster WINDOW: Alt+F4.
sys_close_roster() {
    xdotool key --window "$1" alt+F4
}

sys_copied_text() {
    wine_copied_text "$1"
}

# sys_box_says BOX TEXT...: each TEXT is in the message box BOX, as it
# copies itself on Ctrl+C.
sys_box_says() {
    local box="$1" said
    shift
    said="$(wine_copied_text "$box")"
    local text
    for text in "$@"; do
        [[ "$said" == *"$text"* ]] || e2e_fail "the box does not say '$text': $said"
    done
}
