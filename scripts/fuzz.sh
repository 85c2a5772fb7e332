#!/usr/bin/env bash
# Runs the data file reader's fuzz target for a while on a copy of its seed
# corpus and says what it found: builds fuzz-build/ with clang, runs one job,
# and prints libFuzzer's last status line. Crashing inputs are kept in
# the run's folder, which is printed at the end.
# Usage: scripts/fuzz.sh [SECONDS] [BUILD_DIR]   (defaults: 600, fuzz-build/)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
build="${2:-$ROOT/fuzz-build}"

command -v clang++ >/dev/null || { echo "scripts/fuzz.sh: needs clang (apt-get install clang)" >&2; exit 2; }
if [ ! -f "$build/CMakeCache.txt" ]; then
    CXX=clang++ cmake -S "$ROOT" -B "$build" -DPELNOR_FUZZ=ON >/dev/null
fi
cmake --build "$build" --target fuzz_reader --parallel 2 >/dev/null

run="$(mktemp -d "${TMPDIR:-/tmp}/pelnor-fuzz.XXXXXX")"
mkdir "$run/corpus" "$run/artifacts"
cp "$ROOT/fuzz/corpus/reader/"* "$run/corpus/"
status=0
(cd "$run" && "$build/fuzz/fuzz_reader" -max_total_time="$seconds" \
    -artifact_prefix="$run/artifacts/" "$run/corpus" >"$run/fuzz.log" 2>&1) || status=$?

grep -E '^#[0-9]+[[:space:]]+INITED' "$run/fuzz.log" | tail -n1
grep -E '^#[0-9]+[[:space:]]+(DONE|NEW|REDUCE|pulse)' "$run/fuzz.log" | tail -n1
echo "corpus: $(find "$run/corpus" -type f | wc -l) inputs; findings: $(find "$run/artifacts" -type f | wc -l)"
echo "log, corpus and findings in $run"
if [ "$status" -ne 0 ]; then
    grep -m1 -E 'ERROR|deadly signal' "$run/fuzz.log" >&2 || true
    exit "$status"
fi
