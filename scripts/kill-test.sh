#!/usr/bin/env bash
# Kills a save of a data file of about 600 KB (10 000 persons) at random
# moments and tallies what each kill left behind: the old bytes or the new
# ones; anything else is a fault. Uses the save_once helper of a test build.
# Usage: scripts/kill-test.sh [BUILD_DIR] [RUNS]   (defaults: build/, 200)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$ROOT/build}"
runs="${2:-200}"
helper="$build/tests/platform/save_once"
if [ ! -x "$helper" ]; then
    echo "No $helper: build it first with: cmake --build $build --target save_once" >&2
    exit 2
fi

size=600000
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/data" "$work/reference"
file="$work/data/pelnor.txt"
reference="$work/reference/pelnor.txt"

temporaries_left() { find "$work/data" -maxdepth 1 -name '.pelnor.txt.*' | wc -l; }
now_us() { echo $(( $(date +%s%N) / 1000 )); }

"$helper" "$file" "$size" 0
start=$(now_us)
"$helper" "$reference" "$size" 0
whole=$(( $(now_us) - start ))
echo "one whole save takes about $(( whole / 1000 )) ms; killing $runs saves within $(( whole * 6 / 5000 )) ms of their start"

old=0 new=0 other=0 most=0
for ((version = 1; version <= runs; version++)); do
    cp "$file" "$work/before"
    "$helper" "$reference" "$size" "$version"
    delay=$(( RANDOM * whole * 6 / 5 / 32767 ))
    "$helper" "$file" "$size" "$version" &
    pid=$!
    sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if cmp -s "$file" "$work/before"; then
        old=$((old + 1))
    elif cmp -s "$file" "$reference"; then
        new=$((new + 1))
    else
        other=$((other + 1))
        echo "run $version left neither the old nor the new bytes" >&2
    fi
    # A killed save cannot remove its temporary file; the next save that gets
    # past its rename does.
    temporaries=$(temporaries_left)
    if [ "$temporaries" -gt "$most" ]; then most=$temporaries; fi
done
"$helper" "$file" "$size" 0
left=$(temporaries_left)

echo "$runs kills: old bytes $old, new bytes $new, anything else $other" \
     "(at most $most temporary files at once, $left after a whole save)"
[ "$other" -eq 0 ] && [ "$left" -eq 0 ]
