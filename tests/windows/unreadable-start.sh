#!/usr/bin/env bash
# An alert start at logon of the Windows program, with something at
# pelnor.txt it cannot read or write: a folder, a file held open by another
# program that shares it with none, a read-only file, or a folder that
# pelnor.ini names for it which is not there. The start must not end
# unseen: each box says what is wrong (the load, the reminder's save, the
# final save), the status is 1, and pelnor.txt is as it was.
# Usage: unreadable-start.sh ZIP PREFIX_TEMPLATE HOLD_FILE_EXE CASE
#   CASE: folder | held | read-only | no-folder
# shellcheck source=tests/windows/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
wine_init "$1" "$2"
hold="$3"
case="$4"

# Ann is not due: with the file read, nobody is, and only the failing saves speak.
e2e_block 'Ann Lee' 30 "$(wine_now)" >"$E2E_WORK/expected"
first=""
case "$case" in
    folder)
        mkdir "$E2E_DATA"
        first='is a folder, not a file.'
        ;;
    held)
        cp "$E2E_WORK/expected" "$E2E_DATA"
        wine "$hold" "Z:${E2E_DATA//\//\\}" "Z:${E2E_WORK//\//\\}\\release" >"$E2E_WORK/hold.log" 2>&1 &
        holder=$!
        E2E_PIDS+=("$holder")
        deadline=$((SECONDS + 60))
        until grep -q held "$E2E_WORK/hold.log"; do
            [ $SECONDS -lt $deadline ] || e2e_fail "the file was not held: $(cat "$E2E_WORK/hold.log")"
            sleep 0.1
        done
        first='open and lets no other program read it.'
        ;;
    read-only)
        cp "$E2E_WORK/expected" "$E2E_DATA"
        chmod a-w "$E2E_DATA"
        ;;
    no-folder)
        # As an editor writes it: UTF-8, a quoted path.
        printf '[Pelnor]\r\nDataFolder="C:\\Sync\\Pelnor"\r\n' >"$E2E_APP/pelnor.ini"
        first='would be in the folder C:\Sync\Pelnor, which is not there (a folder not synced yet, or a drive not connected?).'
        ;;
    *) e2e_fail "no such case: $case" ;;
esac

wine_run -m
boxes=()
while e2e_running "$E2E_PID"; do
    box="$(xdotool search --onlyvisible --name '^(pelnor|Application Error)$' 2>/dev/null | tail -n1 || true)"
    if [ -z "$box" ]; then
        sleep 0.1
        continue
    fi
    boxes+=("$(wine_copied_text "$box" | tr '\n' ' ')")
    xdotool key --window "$box" Return
    e2e_wait_gone "$box"
    [ ${#boxes[@]} -le 3 ] || e2e_fail "more boxes than the load and two saves: $(printf '[%s] ' "${boxes[@]}")"
done
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 1 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"

said="$(printf '[%s] ' "${boxes[@]}")"
if [ -n "$first" ]; then
    # The load, the reminder window's save, the final save: each says why.
    [ ${#boxes[@]} -eq 3 ] || e2e_fail "not three boxes: $said"
    for text in "${boxes[@]}"; do
        grep -qF "$first" <<<"$text" || e2e_fail "a box does not say why: $said"
        grep -qF 'saves nothing in this run.' <<<"$text" || e2e_fail "a box does not say nothing is saved: $said"
    done
else
    # Read, but not to be written: the reminder window's save, the final save.
    [ ${#boxes[@]} -eq 2 ] || e2e_fail "not two boxes: $said"
    for text in "${boxes[@]}"; do
        grep -qF 'File access denied.' <<<"$text" || e2e_fail "a box does not say the file is read-only: $said"
    done
fi
grep -qF 'Application Error' <<<"${boxes[-1]}" || e2e_fail "the last box is not the final save's: $said"

if [ "$case" = no-folder ]; then
    grep -qF 'File not found.' <<<"${boxes[0]}" || e2e_fail "the load's box does not say File not found: $said"
    [ ! -e "$WINEPREFIX/drive_c/Sync" ] || e2e_fail "the missing folder was made"
    [ ! -e "$E2E_DATA" ] || e2e_fail "a data file was made beside the program"
elif [ "$case" = folder ]; then
    [ -d "$E2E_DATA" ] && [ -z "$(ls -A "$E2E_DATA")" ] || e2e_fail "the folder changed: $(ls -la "$E2E_DATA")"
else
    [ "$case" != held ] || { touch "$E2E_WORK/release"; e2e_wait_exit 30 "$holder"; }
    cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the data file changed: $(od -c "$E2E_DATA")"
fi
[ -z "$(find "$E2E_APP" -maxdepth 1 -name '.pelnor.txt.*')" ] || e2e_fail "a save left a file: $(ls -a "$E2E_APP")"
