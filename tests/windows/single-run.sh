#!/usr/bin/env bash
# One Windows program per data file. The logon reminder is open and another
# program is in the foreground (Notepad); a daily check (pelnor.exe -m) and a start from the
# menu each end with status 0 within a few seconds, leave the data file as it
# was, and bring the reminder to the front. Then the reminder is killed: the
# next start shows its window at once, no box about a run that does not
# answer. Last, a copy in another folder runs beside it. Which window is in
# front is asked of Windows (window-text.exe --foreground): on an X server
# without a window manager, Wine moves no X focus.
# Usage: single-run.sh ZIP PREFIX_TEMPLATE WINDOW_TEXT_EXE
# shellcheck source=tests/windows/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
wine_init "$1" "$2"
window_text="$3"

today="$(wine_now | cut -d. -f1)"
roster() { e2e_block 'Ann Lee' 10 "$((today - 30)).5"; e2e_block Bob 400000 46300.5; }
roster >"$E2E_DATA"
cp -p "$E2E_DATA" "$E2E_WORK/before"

wine_run -m
first=$E2E_PID
reminder="$(e2e_window '^Quorvane$' 60)"

# in_front: the title of the window in the foreground.
in_front() {
    wine "$window_text" --foreground 2>/dev/null | tr -d '\r'
}

# wait_in_front TITLE: waits until the window titled TITLE is in the foreground.
wait_in_front() {
    local deadline=$((SECONDS + 10))
    until [ "$(in_front)" = "$1" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "'$1' is not in front: '$(in_front)' is"
        sleep 0.1
    done
}

for args in -m ""; do
    # A program started last is in front.
    wine notepad >/dev/null 2>&1 &
    notepad=$!
    E2E_PIDS+=("$notepad")
    wait_in_front 'Untitled - Notepad'
    started=$SECONDS
    # shellcheck disable=SC2086 # no argument for the start from the menu
    E2E_LOG="$E2E_WORK/second.log" wine_run $args
    e2e_wait_exit 20
    [ "$E2E_STATUS" -eq 0 ] || e2e_fail "the start '$args' ended with status $E2E_STATUS: $(cat "$E2E_WORK/second.log")"
    e2e_log "the start '$args' handed over in $((SECONDS - started)) s"
    cmp -s "$E2E_DATA" "$E2E_WORK/before" || e2e_fail "the start '$args' changed the data file"
    [ "$(stat -c %y "$E2E_DATA")" = "$(stat -c %y "$E2E_WORK/before")" ] \
        || e2e_fail "the start '$args' wrote the data file"
    wait_in_front Quorvane
    xdotool search --onlyvisible --name '^Quorvane$' | grep -qx "$reminder" \
        || e2e_fail "the reminder's window is gone"
    kill "$notepad"
    wait "$notepad" 2>/dev/null || true
done

# As Task Manager's "End task" or a crash would end it.
wine taskkill /f /im pelnor.exe >/dev/null 2>&1 || e2e_fail "taskkill could not end the reminder"
e2e_wait_exit 20 "$first"
E2E_LOG="$E2E_WORK/third.log" wine_run -m
e2e_window '^Quorvane$' 60 >/dev/null
xdotool search --onlyvisible --name '^Pelnor$' >/dev/null && e2e_fail "a box about another run came: $(cat "$E2E_WORK/third.log")"

# Another folder, another data file: both reminders open side by side.
mkdir "$E2E_WORK/other"
cp -a "$E2E_APP/." "$E2E_WORK/other/"
roster >"$E2E_WORK/other/pelnor.txt"
wine "$E2E_WORK/other/pelnor.exe" -m >"$E2E_WORK/other.log" 2>&1 &
E2E_PIDS+=("$!")
deadline=$((SECONDS + 60))
until [ "$(xdotool search --onlyvisible --name '^Quorvane$' | wc -l)" -eq 2 ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the copy in another folder showed no reminder: $(cat "$E2E_WORK/other.log")"
    sleep 0.1
done
