#!/usr/bin/env bash
# One running Pelnor per data file, under a window manager. CASE:
#   handover     the logon reminder is open; a second start from the menu
#                hands over to it (ends 0 at once, the reminder becomes the
#                active window) and touches nothing; the user then adds "New"
#                through "Run" in the first run, whose saves keep it.
#   together     an alert start and a normal start at the same moment: one
#                window, one run left.
#   killed       a run killed with SIGKILL while it holds the data file: the
#                next start runs at once.
#   two-folders  copies in two folders (two data files) run side by side.
#   stopped      a run stopped with SIGSTOP holds the data file: a second
#                start says so on stderr and in an error box, ends 1 once the
#                box is answered, and touches nothing.
# Usage: single-run.sh PELNOR CASE
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1"
case_name="$2"
e2e_start_wm

# visible_windows PATTERN: how many windows named PATTERN are shown.
visible_windows() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l
}

case "$case_name" in
handover)
    { e2e_block Due 10 46300.5; e2e_block Bob 400 46300.5; } >"$E2E_DATA"
    cp "$E2E_DATA" "$E2E_WORK/before"
    e2e_run -m
    first=$E2E_PID
    reminder="$(e2e_window '^Quorvane$')"
    # Another client's window has the focus when the second start comes.
    e2e_activate_other

    E2E_LOG="$E2E_WORK/second.log" e2e_run
    second=$E2E_PID
    e2e_wait_exit 10 "$second"
    [ "$E2E_STATUS" -eq 0 ] || e2e_fail "the second start ended with $E2E_STATUS: $(cat "$E2E_WORK/second.log")"
    cmp -s "$E2E_DATA" "$E2E_WORK/before" || e2e_fail "the second start touched the data file"
    [ "$(visible_windows '^Quorvane$')" -eq 1 ] || e2e_fail "the second start showed a window of its own"
    e2e_wait_active "$reminder"

    # In the first run: "Run", then add "New" and close the roster window.
    E2E_PID=$first
    e2e_click "$reminder" 205 332
    roster="$(e2e_window '^Quorvane$' 30 "$reminder")"
    e2e_click "$roster" 516 130
    xdotool type --delay 20 'New'
    xdotool key Return
    dialog="$(e2e_window '^Edit Person$')"
    xdotool key Return
    e2e_wait_gone "$dialog"
    # The window manager's close key acts on its current window: the roster window.
    xdotool windowactivate --sync "$roster"
    xdotool mousemove --sync --window "$roster" 686 440
    xdotool key ctrl+alt+Escape
    e2e_wait_exit 30
    [ "$E2E_STATUS" -eq 0 ] || e2e_fail "the first run ended with $E2E_STATUS: $(cat "$E2E_WORK/pelnor.log")"
    grep -q $'^Name New\r$' "$E2E_DATA" || e2e_fail "New was lost: $(od -c "$E2E_DATA")"
    head -c "$(stat -c %s "$E2E_WORK/before")" "$E2E_DATA" | cmp -s - "$E2E_WORK/before" \
        || e2e_fail "the first run's other data changed: $(od -c "$E2E_DATA")"
    ;;
together)
    e2e_block Due 10 46300.5 >"$E2E_DATA"
    e2e_run -m
    one=$E2E_PID
    E2E_LOG="$E2E_WORK/second.log" e2e_run
    two=$E2E_PID
    e2e_window '^Quorvane$' >/dev/null
    # One of the two hands over and ends; the other stays, with one window.
    deadline=$((SECONDS + 20))
    while e2e_running "$one" && e2e_running "$two"; do
        [ $SECONDS -lt $deadline ] || e2e_fail "both starts still run"
        sleep 0.05
    done
    for pid in "$one" "$two"; do
        if ! e2e_running "$pid"; then
            e2e_wait_exit 1 "$pid"
            [ "$E2E_STATUS" -eq 0 ] || e2e_fail "the start that handed over ended with $E2E_STATUS"
        else
            E2E_PID=$pid
        fi
    done
    [ "$(visible_windows '^Quorvane$')" -eq 1 ] || e2e_fail "$(visible_windows '^Quorvane$') windows shown"
    e2e_log "run $E2E_PID stayed ($( [ "$E2E_PID" = "$one" ] && echo alert || echo normal) start)"
    ;;
killed)
    e2e_block Bob 400 46300.5 >"$E2E_DATA"
    e2e_run
    e2e_window '^Quorvane$' >/dev/null
    kill -KILL "$E2E_PID"
    e2e_wait_exit 10
    started=$SECONDS
    E2E_LOG="$E2E_WORK/second.log" e2e_run
    window="$(e2e_window '^Quorvane$' 10)"
    e2e_log "the start after the killed run showed its window within $((SECONDS - started)) s"
    ;;
two-folders)
    e2e_block Ann 400 46300.5 >"$E2E_DATA"
    mkdir -p "$E2E_WORK/app2"
    e2e_place_program "$E2E_APP/pelnor" "$E2E_WORK/app2"
    e2e_block Bob 400 46300.5 >"$E2E_WORK/app2/pelnor.txt"
    e2e_run
    first="$(e2e_window '^Quorvane$')"
    E2E_APP="$E2E_WORK/app2" E2E_LOG="$E2E_WORK/second.log" e2e_run
    e2e_window '^Quorvane$' 30 "$first" >/dev/null
    [ "$(visible_windows '^Quorvane$')" -eq 2 ] || e2e_fail "not both copies show their window"
    ;;
stopped)
    { e2e_block Due 10 46300.5; e2e_block Bob 400 46300.5; } >"$E2E_DATA"
    cp "$E2E_DATA" "$E2E_WORK/before"
    e2e_run
    first=$E2E_PID
    e2e_window '^Quorvane$' >/dev/null
    kill -STOP "$first"
    # Until it goes on, a stopped process takes no signal but SIGKILL.
    trap 'kill -CONT "$first" 2>/dev/null; e2e_cleanup' EXIT

    E2E_LOG="$E2E_WORK/second.log" e2e_run
    second=$E2E_PID
    box="$(e2e_window '^Pelnor$' 30)"
    e2e_running "$second" || e2e_fail "the second start ended before its box was answered"
    xdotool windowactivate --sync "$box"
    xdotool key Return
    e2e_wait_exit 10 "$second"
    [ "$E2E_STATUS" -eq 1 ] || e2e_fail "the second start ended with $E2E_STATUS: $(cat "$E2E_WORK/second.log")"
    grep -q 'does not answer; nothing was read or written' "$E2E_WORK/second.log" \
        || e2e_fail "the second start did not say why: $(cat "$E2E_WORK/second.log")"
    cmp -s "$E2E_DATA" "$E2E_WORK/before" || e2e_fail "the second start touched the data file"
    [ -z "$(find "$E2E_APP" -name '.pelnor.txt.*')" ] || e2e_fail "a temporary file was left: $(ls -a "$E2E_APP")"
    kill -CONT "$first"
    e2e_running "$first" || e2e_fail "the first run ended"
    ;;
*)
    e2e_fail "unknown case $case_name"
    ;;
esac
