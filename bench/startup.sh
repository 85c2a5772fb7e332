#!/usr/bin/env bash
# Whole-process cost of an alert-mode start with nobody due, for 100, 5 000
# (1 000 of them with a birthday, none within the week) and 100 000 persons,
# next to two yardsticks: a bare Qt window showing and
# closing, and dd reading and writing the 100 000-person file once. The
# targets: 100 persons at most 0.3x the bare window; 100 000 persons within
# 1.5x of dd, and at most 100 ms more than 100.
#
#   bench/startup.sh [BUILD_DIR...]     (default: build)
#   STARTUP_ROUNDS=5 bench/startup.sh ...
#
# Each BUILD_DIR needs pelnor and bench/bare_window. Several folders (say, a
# build of main and one of a branch) are measured side by side in one
# hyperfine run, so that they share the machine's state; bare_window comes
# from the first. The program copies run on an Xvfb server of their own, with
# TZ unset as on a desktop. Other work on the machine shows in every figure,
# so the load average is printed first; where it comes and goes, rounds
# (STARTUP_ROUNDS) share the 20 runs of each command out over the whole
# measurement, and the medians are taken over all rounds. Each run starts
# from the same data file: the program saves what it read, and would turn the
# 17-digit clock times of one variant into 15-digit ones.
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
[ $# -gt 0 ] || set -- "$ROOT/build"

ensure_packages hyperfine xvfb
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
# holds), or "plain" with every fifth person's birthday ("birthdays"): on the
# 15th of the months from two to eleven months ahead, outside the week the
# reminder looks at.
roster() {
    awk -v count="$1" -v kind="$2" -v month="$(date +%-m)" 'BEGIN {
        for (i = 0; i < count; i++) {
            if (kind == "clock")
                last = sprintf("%.17g", 46300 + (43200000 + (i * 7919) % 43200000) / 86400000)
            else
                last = "46300.5"
            printf "Name Person %d Lastname\r\nContactInterval 400\r\nLastContact %s\r\n", i, last
            if (kind == "birthdays" && i % 5 == 0)
                printf "Birthday %04d-%02d-15\r\n", 1950 + i % 50, (month + 1 + i % 10) % 12 + 1
            printf "\r\n"
        }
    }'
}
kinds=(100 5000 5000-birthdays 100000 100000-clock)
titles=("100 persons" "5000 persons" "5000 persons, 1000 with birthdays" "100000 persons"
        "100000 persons set by the clock")
roster 100 plain >"$work/100.txt"
roster 5000 plain >"$work/5000.txt"
roster 5000 birthdays >"$work/5000-birthdays.txt"
roster 100000 plain >"$work/100000.txt"
roster 100000 clock >"$work/100000-clock.txt"

rounds="${STARTUP_ROUNDS:-1}"
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]] || [ "$rounds" -gt 20 ]; then
    echo "startup.sh: STARTUP_ROUNDS must be a whole number from 1 to 20" >&2
    exit 1
fi
args=(--command-name bare_window --prepare true "$(cd "$1" && pwd)/bench/bare_window"
      # What reading and writing the bytes of 100 000 persons once costs, to
      # the disk as a save goes: the floor for a start with that many.
      --command-name "dd: the 100000-person file read and written once, fsync"
      --prepare "rm -f $work/dd-copy.txt"
      "dd if=$work/100000.txt of=$work/dd-copy.txt bs=1M conv=fsync status=none")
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
        [ ! -e "$dir/libpelnor-gui.so" ] || cp "$dir/libpelnor-gui.so" "$copy/"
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
runs=$(((20 + rounds - 1) / rounds))
for round in $(seq 1 "$rounds"); do
    [ "$rounds" -eq 1 ] || echo "Round $round of $rounds"
    hyperfine -N --warmup 3 --runs "$runs" --style basic \
        --export-json "$work/round-$round.json" "${args[@]}"
done

# From hyperfine's JSON: each run's time as "command-number seconds", and
# per command its name and mean CPU time over the rounds.
awk -v rounds="$rounds" -v times="$work/times" -v names="$work/names" '
    FNR == 1 { command = 0 }
    /^      "command": / {
        name = $0
        sub(/^ *"command": "/, "", name)
        sub(/",$/, "", name)
        title[++command] = name
    }
    /^      "(user|system)": / { cpu[command] += $2 + 0 }
    /^      "times": / { listing = 1; next }
    listing && /]/ { listing = 0 }
    listing { print command, $1 + 0 > times }
    END { for (c = 1; c <= command; c++) printf "%d\t%s\t%s\n", c, cpu[c] / rounds, title[c] > names }
' "$work"/round-*.json

echo
echo "Medians of the wall-clock times, and mean CPU times (user + system), on $(nproc) cores:"
sort -k1,1n -k2,2g "$work/times" | awk '
    $1 != command { if (n) flush(); command = $1; n = 0 }
    { value[++n] = $2 }
    function flush() { print command, (n % 2 ? value[(n + 1) / 2] : (value[n / 2] + value[n / 2 + 1]) / 2) }
    END { flush() }
' >"$work/medians"
awk -F'\t' 'NR == FNR { split($0, m, " "); median[m[1]] = m[2]; next }
{
    ms = median[$1] * 1000
    extra = ""
    if ($1 == 1)
        base = ms
    else
        extra = sprintf("  %+7.1f ms over bare_window", ms - base)
    if ($3 ~ /with 100 persons$/)
        small = ms
    else if ($1 > 1 && small != "")
        extra = extra sprintf(", %+7.1f ms over 100 persons", ms - small)
    printf "  %-58s %7.1f ms (cpu %6.1f ms)%s\n", $3, ms, $2 * 1000, extra
}' "$work/medians" "$work/names"
