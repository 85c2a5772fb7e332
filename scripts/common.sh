# Shared by the scripts: installs what the build needs on a Debian 12
# machine, and configures and builds incrementally.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Installs the Debian packages given that are missing (needs root or sudo).
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}" >&2
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

BUILD_PACKAGES=(g++ cmake make qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libgtest-dev libbenchmark-dev)
# What the program needs to run natively on a Wayland desktop too.
RUN_PACKAGES=(qt6-wayland)

# build_in DIR [TARGET...] [-- CMAKE_OPTION...]: the one way every script
# builds. Configures DIR on its first use with the options after "--", then
# builds the targets named (everything without any) on every core. With
# BUILD_LOG set to a file, the output goes there and only its tail is shown
# when the build fails.
build_in() {
    local dir="$1"
    shift
    local targets=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        targets+=(--target "$1")
        shift
    done
    [ $# -eq 0 ] || shift
    [ -z "${BUILD_LOG:-}" ] || : >"$BUILD_LOG"
    if { [ ! -f "$dir/CMakeCache.txt" ] || [ ! -f "$dir/Makefile" ]; } \
        && ! logged cmake -S "$ROOT" -B "$dir" "$@"; then
        build_failed "the configuration of $dir failed"
        return 1
    fi
    if ! logged cmake --build "$dir" "${targets[@]}" --parallel "$(nproc)"; then
        build_failed "the build in $dir failed"
        return 1
    fi
}

# Runs a command with its output in BUILD_LOG, when that is set.
logged() {
    if [ -n "${BUILD_LOG:-}" ]; then
        "$@" >>"$BUILD_LOG" 2>&1
    else
        "$@"
    fi
}

build_failed() {
    [ -z "${BUILD_LOG:-}" ] || tail -n 40 "$BUILD_LOG" >&2
    echo "$1${BUILD_LOG:+; its whole output is in $BUILD_LOG}" >&2
}
