#!/bin/sh
# Started where no display can be reached, the program must say so in one
# line on stderr and exit with status 2: no abort, no core dump, and the data
# file beside it untouched.
# Usage: no_display.sh path/to/pelnor
set -u
program=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
cp "$program" "$dir/pelnor" || exit 1

ulimit -c unlimited 2>/dev/null
(cd "$dir" && env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:987 \
    timeout 30 ./pelnor -m >stdout.txt 2>stderr.txt)
status=$?

fail=0
check() {
    if ! eval "$1"; then
        echo "FAIL: $2"
        fail=1
    fi
}
check '[ "$status" -eq 2 ]' "exit status $status, expected 2"
check '[ "$(wc -l <"$dir/stderr.txt")" -eq 1 ]' "stderr is not one line"
check '[ ! -s "$dir/stdout.txt" ]' "something was written to stdout"
check '[ ! -e "$dir/pelnor.txt" ]' "the data file was created"
check '[ -z "$(ls "$dir" | grep -v -x -e pelnor -e stdout.txt -e stderr.txt)" ]' \
    "files left behind: $(ls "$dir")"
echo "stderr: $(cat "$dir/stderr.txt")"
exit $fail
