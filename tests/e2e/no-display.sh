#!/bin/sh
# Started where no window can be shown, the program must say why on stderr
# and exit with status 2: no abort, no core dump, and the data file beside it
# untouched. A display that cannot be reached is one line, after the program
# has kept trying for a few seconds; any other reason (here a display plugin
# that is not installed) adds Qt's own words as a second line, at once.
# Usage: no-display.sh path/to/pelnor
set -u
program=$1
library="$(cd "$(dirname "$program")" && pwd -P)/libpelnor-gui.so"
fail=0

# place DIR: the program in DIR with its windows' library, as installed
# (without it when NO_LIBRARY is set).
place() {
    cp "$program" "$1/pelnor" || exit 1
    [ -n "${NO_LIBRARY:-}" ] || ln -s "$library" "$1/libpelnor-gui.so" || exit 1
}

check() {
    if ! eval "$1"; then
        echo "FAIL ($name): $2"
        fail=1
    fi
}

# run NAME LINES PATTERN ENV...: one start with the environment given.
run() {
    name=$1 lines=$2 pattern=$3
    shift 3
    dir=$(mktemp -d) || exit 1
    runtime=$(mktemp -d) || exit 1
    place "$dir"
    # A desktop session's private runtime folder, as every session has one.
    (cd "$dir" && ulimit -c unlimited 2>/dev/null; env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY \
        XDG_RUNTIME_DIR="$runtime" "$@" timeout 30 ./pelnor -m >stdout.txt 2>stderr.txt)
    status=$?
    check '[ "$status" -eq 2 ]' "exit status $status, expected 2"
    check '[ "$(wc -l <"$dir/stderr.txt")" -eq "$lines" ]' "stderr is not $lines line(s)"
    check 'grep -q "$pattern" "$dir/stderr.txt"' "stderr does not say: $pattern"
    check '[ ! -s "$dir/stdout.txt" ]' "something was written to stdout"
    check '[ ! -e "$dir/pelnor.txt" ]' "the data file was created"
    check '[ -z "$(ls "$dir" | grep -v -x -e pelnor -e libpelnor-gui.so -e stdout.txt -e stderr.txt)" ]' \
        "files left behind: $(ls "$dir")"
    echo "$name: $(cat "$dir/stderr.txt")"
    rm -rf "$dir" "$runtime"
}

run "no display" 1 "cannot connect to a display" DISPLAY=:987
run "no such plugin" 2 'platform plugin "nosuch"' DISPLAY=:987 QT_QPA_PLATFORM=nosuch
# A program copied without its windows' library names what is missing.
NO_LIBRARY=1
run "no windows library" 2 "libpelnor-gui.so belongs in the program's folder" DISPLAY=:987
NO_LIBRARY=

# An alert start with nobody due needs no display at all: it ends with
# status 0, says nothing and writes the data file in the program's own form.
dir=$(mktemp -d) || exit 1
runtime=$(mktemp -d) || exit 1
place "$dir"
printf 'Name Bob\r\nContactInterval 100000\r\nLastContact 46300.50\r\n\r\n' >"$dir/pelnor.txt"
(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
    timeout 30 ./pelnor -m >stdout.txt 2>stderr.txt)
status=$?
printf 'Name Bob\r\nContactInterval 100000\r\nLastContact 46300.5\r\n\r\n' >"$dir/expected"
name="nobody due, no display"
check '[ "$status" -eq 0 ]' "exit status $status, expected 0"
check '[ ! -s "$dir/stderr.txt" ] && [ ! -s "$dir/stdout.txt" ]' "it said something: $(cat "$dir/stderr.txt")"
check 'cmp -s "$dir/pelnor.txt" "$dir/expected"' "the data file is not rewritten in the program's form"
rm -rf "$dir" "$runtime"
exit $fail
