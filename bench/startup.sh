#!/usr/bin/env bash
# Whole-process cost of an alert-mode start with nobody due, for 100 and
# 100 000 persons, next to a bare Qt window as the yardstick. The target:
# 100 000 persons cost at most 100 ms more than 100.
#
#   bench/startup.sh [BUILD_DIR...]     (default: build)
#
# Each BUILD_DIR needs pelnor and bench/bare_window. Several folders (say, a
# build of main and one of a branch) are measured side by side in one
# hyperfine run, so that they share the machine's state; bare_window comes
# from the first. The program copies run on an Xvfb server of their own, with
# TZ unset as on a desktop. Other work on the machine shows in every figure,
# so the load average is printed first. Each run starts from the same data
# file: the program saves what it read, and would turn the 17-digit clock
# times of one variant into 15-digit ones.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -gt 0 ] || set -- "$root/build"

missing=()
command -v hyperfine >/dev/null || missing+=(hyperfine)
command -v Xvfb >/dev/null || missing+=(xvfb)
if [ ${#missing[@]} -gt 0 ]; then
    echo "startup.sh: missing; install with: apt-get install ${missing[*]}" >&2
    exit 1
fi
for dir in "$@"; do
    for file in pelnor bench/bare_window; do
        [ -x "$dir/$file" ] || { echo "startup.sh: no $dir/$file (build it first)" >&2; exit 1; }
    done
done

work="$(mktemp -d "${TMPDIR:-/tmp}/pelnor-startup.XXXXXX")"
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# -displayfd: the server picks a free display number and writes it once it
# takes connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -fp built-ins \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
deadline=$((SECONDS + 20))
until grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
        cat "$work/xvfb.log" >&2
        echo "startup.sh: Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.05
done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
unset TZ WAYLAND_DISPLAY
mkdir -m 700 "$work/runtime"

# roster COUNT KIND: COUNT persons, nobody due before November 2027: interval
# 400 days, last contact at noon of serial 46300 ("plain"), or in that
# afternoon to the millisecond as "Done" sets it from the clock ("clock": the
# 16 or 17 digits that round-trip, as a roster edited in the same session
# holds).
roster() {
    awk -v count="$1" -v kind="$2" 'BEGIN {
        for (i = 0; i < count; i++) {
            if (kind == "clock")
                last = sprintf("%.17g", 46300 + (43200000 + (i * 7919) % 43200000) / 86400000)
            else
                last = "46300.5"
            printf "Name Person %d Lastname\r\nContactInterval 400\r\nLastContact %s\r\n\r\n", i, last
        }
    }'
}
kinds=(100 100000 100000-clock)
titles=("100 persons" "100000 persons" "100000 persons set by the clock")
roster 100 plain >"$work/100.txt"
roster 100000 plain >"$work/100000.txt"
roster 100000 clock >"$work/100000-clock.txt"

args=(-N --warmup 3 --runs 20 --style basic --export-csv "$work/results.csv")
args+=(--command-name bare_window --prepare true "$(cd "$1" && pwd)/bench/bare_window")
index=0
for dir in "$@"; do
    index=$((index + 1))
    label=""
    [ $# -eq 1 ] || label="$dir: "
    for k in "${!kinds[@]}"; do
        kind="${kinds[$k]}"
        copy="$work/$index-$kind"
        mkdir "$copy"
        cp "$dir/pelnor" "$copy/pelnor"
        cp "$work/$kind.txt" "$copy/pelnor.txt"
        # A start that shows a window would stall the benchmark: make sure
        # each copy ends by itself first.
        if ! timeout 60 "$copy/pelnor" -m; then
            echo "startup.sh: $dir/pelnor -m with ${titles[$k]} did not end by itself" >&2
            exit 1
        fi
        args+=(--command-name "${label}pelnor -m with ${titles[$k]}"
               --prepare "cp $work/$kind.txt $copy/pelnor.txt" "$copy/pelnor -m")
    done
done

echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine "${args[@]}"

echo
echo "Medians of the wall-clock times, and mean CPU times (user + system), on $(nproc) cores:"
awk -F, 'NR > 1 {
    ms = $4 * 1000
    cpu = ($5 + $6) * 1000
    extra = ""
    if (NR == 2)
        base = ms
    else
        extra = sprintf("  %+7.1f ms over bare_window", ms - base)
    if ($1 ~ /with 100 persons$/)
        small = ms
    else if (NR > 2)
        extra = extra sprintf(", %+7.1f ms over 100 persons", ms - small)
    printf "  %-58s %7.1f ms (cpu %6.1f ms)%s\n", $1, ms, cpu, extra
}' "$work/results.csv"
