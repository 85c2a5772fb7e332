#!/usr/bin/env bash
# A save onto a full disk: the program's folder on a small tmpfs with a large
# data file, the rest of the tmpfs filled up, then alert mode with one person
# due, "Done" and "Close" as a person would under Xvfb. The old data file
# must stay byte for byte, no temporary file may be left, and every message
# box the program shows is kept as a picture to be read (the save's box
# should say "I/O error 28.").
# Usage: scripts/full-disk-test.sh [BUILD_DIR] (as root, to mount the tmpfs;
#        default build/). Pictures go to BUILD_DIR/full-disk-test/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$ROOT/build}"
out="$build/full-disk-test"
persons=20000

[ "$(id -u)" -eq 0 ] || { echo "scripts/full-disk-test.sh: run it as root (it mounts a tmpfs)" >&2; exit 2; }
command -v import >/dev/null || { echo "scripts/full-disk-test.sh: needs ImageMagick (apt-get install imagemagick)" >&2; exit 2; }

# shellcheck source=tests/e2e/harness.sh
source "$ROOT/tests/e2e/harness.sh"
e2e_init "$build/pelnor"
rm -rf "$out"
mkdir -p "$out"

disk="$E2E_WORK/disk"
mkdir "$disk"
mount -t tmpfs -o size=24m,mode=0755 pelnor-full-disk "$disk"
full_disk_cleanup() {
    if [ -n "${E2E_PID:-}" ]; then
        kill "$E2E_PID" 2>/dev/null || true
        wait "$E2E_PID" 2>/dev/null || true
    fi
    umount "$disk" 2>/dev/null || umount -l "$disk" || true
    e2e_cleanup
}
trap full_disk_cleanup EXIT

e2e_place_program "$E2E_APP/pelnor" "$disk"
E2E_APP="$disk"
E2E_DATA="$disk/pelnor.txt"
# Ann is due on the fixed clock; the many others are not.
{
    e2e_block 'Ann Lee' 10 46300.5
    awk -v n="$persons" 'BEGIN {
        for (i = 1; i <= n; i++)
            printf "Name Person %d\r\nContactInterval 400\r\nLastContact 46300.5\r\n\r\n", i
    }'
} >"$E2E_DATA"
cp "$E2E_DATA" "$E2E_WORK/before"

# Fill every byte that is left.
dd if=/dev/zero of="$disk/filler" bs=64k status=none 2>/dev/null || true
dd if=/dev/zero of="$disk/filler2" bs=1 status=none 2>/dev/null || true
free="$(df --output=avail -B1 "$disk" | tail -n1 | tr -d ' ')"
[ "$free" -eq 0 ] || e2e_fail "the tmpfs still has $free bytes free"
e2e_log "data file of $(stat -c %s "$E2E_DATA") bytes on a full tmpfs"

check_untouched() {
    cmp -s "$E2E_DATA" "$E2E_WORK/before" || e2e_fail "the data file changed ($1)"
    local stray
    for stray in "$disk"/.pelnor.txt*; do
        [ -e "$stray" ] && e2e_fail "a temporary file was left ($1): $stray"
    done
    return 0
}

# answer_box TITLE N: waits for the message box titled TITLE (made while the
# data file must still be untouched), keeps its picture as box-N.png and
# answers it with Enter.
answer_box() {
    local title="$1" n="$2" box
    box="$(e2e_window "^$title\$")"
    check_untouched "while message box $n is shown"
    import -window "$box" "$out/box-$n.png"
    e2e_log "message box $n, titled \"$title\": $out/box-$n.png"
    xdotool mousemove --sync --window "$box" 20 20 key Return
    e2e_wait_gone "$box"
}

e2e_run -m
reminder="$(e2e_window '^Quorvane$')"
# "Done" for the first entry, then "Close": the save fails and says why; the
# window stays open, so that the user may make room and close it again.
e2e_click "$reminder" 43 51
e2e_click "$reminder" 285 332
answer_box pelnor 1
xwininfo -id "$reminder" | grep -q IsViewable \
    || e2e_fail "the reminder window closed although its save failed"

# Closing it again fails again and then goes through: the program ends, and
# its last save fails too, with the message of a failure after the end.
e2e_click "$reminder" 285 332
answer_box pelnor 2
answer_box 'Application Error' 3
e2e_wait_exit 30
check_untouched "after the program ended"
[ "$E2E_STATUS" -eq 1 ] || e2e_fail "exit status $E2E_STATUS after a failed last save, not 1"
e2e_log "the program ended with status 1; the data file is unchanged and no temporary file is left"
e2e_log "read the messages in $out/box-*.png"
