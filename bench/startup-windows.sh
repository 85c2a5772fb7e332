#!/usr/bin/env bash
# The Windows program's alert-mode start with nobody due (100 persons) next
# to a bare Qt window built with the same Qt, each a whole Wine process, in
# one hyperfine run on an Xvfb server of its own. The target, as on Linux:
# the start at most 0.3x the bare window. Under Wine both pay Wine's own
# process start-up, which a real Windows does not.
#
#   bench/startup-windows.sh [BUILD_DIR]     (default: build-windows)
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
# shellcheck source=tests/windows/wine-session.sh
source "$ROOT/tests/windows/wine-session.sh"
dir="$(cd "${1:-$ROOT/build-windows}" && pwd)"
ensure_packages hyperfine xvfb wine wine64 unzip
zip="$(find "$dir" -maxdepth 1 -name 'pelnor-*-windows-x86_64.zip' | head -n1)"
bare="$(find "$dir" -maxdepth 2 -name bare_window.exe | head -n1)"
[ -n "$zip" ] && [ -n "$bare" ] || { echo "startup-windows.sh: build $dir with scripts/windows first" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/pelnor-startup-windows.XXXXXX")"
xvfb_pid=""
cleanup() {
    wine_session_end
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -fp built-ins 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
deadline=$((SECONDS + 20))
until grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; do
    kill -0 "$xvfb_pid" 2>/dev/null && [ $SECONDS -lt $deadline ] \
        || { echo "startup-windows.sh: Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM QT_PLUGIN_PATH WINEPATH

# The zip's folder, and bare_window.exe beside its Qt DLLs.
unzip -q "$zip" -d "$work"
cp "$bare" "$work/pelnor/"
awk 'BEGIN { for (i = 0; i < 100; i++)
    printf "Name Person %d Lastname\r\nContactInterval 400000\r\nLastContact 46300.5\r\n\r\n", i }' >"$work/100.txt"
cp "$work/100.txt" "$work/pelnor/pelnor.txt"
wine_session_start "$work/prefix" "$dir/wine/template"
if ! timeout 60 wine "$work/pelnor/pelnor.exe" -m; then
    echo "startup-windows.sh: pelnor.exe -m did not end by itself" >&2
    exit 1
fi

echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine -N --warmup 3 --runs 20 --style basic \
    --command-name "bare_window.exe" "wine $work/pelnor/bare_window.exe" \
    --command-name "pelnor.exe -m with 100 persons, nobody due" \
    --prepare "cp $work/100.txt $work/pelnor/pelnor.txt" "wine $work/pelnor/pelnor.exe -m"
echo "Zip: $(stat -c %s "$zip") bytes; unpacked: $(du -sb "$work/pelnor" | cut -f1) bytes (bare_window.exe and pelnor.txt included)"
