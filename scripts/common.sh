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

# ensure_locale NAME: the C library's locale NAME (de_DE.UTF-8), compiled where
# it is not yet, from the locales package: tests run programs with LANG set
# to it, and Wine takes the user's language from it.
ensure_locale() {
    local name="$1" listed
    listed="$(tr '[:upper:]' '[:lower:]' <<<"${name/UTF-8/utf8}")"
    locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | grep -qxF "$listed" && return 0
    ensure_packages locales
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" localedef -i "${name%%.*}" -f "${name#*.}" "$name"
}

# qt6-translations-l10n: Qt's own texts (standard buttons, file dialogs) in
# the languages the program speaks, which the program and its tests load.
# fonts-liberation: Liberation Sans, which has the widths of the face the
# windows are laid out for; the program prefers it, and the layout test
# checks each window's texts in it.
BUILD_PACKAGES=(g++ cmake make qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libgl-dev libxcb1-dev libgtest-dev libbenchmark-dev fonts-liberation)
# What the program needs to run natively on a Wayland desktop too.
RUN_PACKAGES=(qt6-wayland)

# What the tests beyond the build need. procps: ps, with which the e2e
# harness tells an ended program from a running one; systemd:
# systemd-analyze, which checks the daily reminder's units; dbus-daemon,
# at-spi2-core, python3-gi and gir1.2-atspi-2.0: a session bus, the
# accessibility bus and the AT-SPI client a screen reader uses; tzdata: the
# time zones the clock is tested in; orca, the screen reader, with
# speech-dispatcher (its dummy module), speech-dispatcher-audio-plugins and
# libao4 (libao's null driver, the audio the dummy module opens); util-linux
# and bsdutils: unshare and script, which Orca's test runs it with; xclip
# reads what a field copied; syncthing keeps two folders in step as a
# user's sync tool does (tests/e2e/syncthing.sh), curl and jq ask its REST
# API.
E2E_PACKAGES=(xvfb xdotool x11-utils faketime strace evilwm procps systemd
    dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 tzdata
    orca speech-dispatcher speech-dispatcher-audio-plugins libao4 util-linux bsdutils xclip
    syncthing curl jq)

# The options of build/, which scripts/run and scripts/test share: both build
# with warnings as errors, so that neither tests nor runs what the other
# would not build.
BUILD_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELNOR_WERROR=ON)

# build_in DIR [TARGET...] [-- CMAKE_OPTION...]: the one way every script
# builds. Configures DIR with the options after "--" on its first use, and
# again whenever its cache holds another value for one of the -D options
# given, so that a script always builds with its own; then builds the
# targets named (everything without any) on every core. With BUILD_LOG set
# to a file, the output goes there and only its tail is shown when the build
# fails.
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
    if { [ ! -f "$dir/CMakeCache.txt" ] || [ ! -f "$dir/Makefile" ] || ! options_applied "$dir" "$@"; } \
        && ! logged cmake -S "$ROOT" -B "$dir" "$@"; then
        build_failed "the configuration of $dir failed"
        return 1
    fi
    if ! logged cmake --build "$dir" "${targets[@]}" --parallel "$(nproc)"; then
        build_failed "the build in $dir failed"
        return 1
    fi
}

# options_applied DIR CMAKE_OPTION...: whether DIR's cache holds each
# -DNAME=VALUE (or -DNAME:TYPE=VALUE) given, to the letter.
options_applied() {
    local dir="$1" option name value
    shift
    for option in "$@"; do
        [[ "$option" == -D*=* ]] || continue
        name="${option#-D}"
        value="${name#*=}"
        name="${name%%=*}"
        name="${name%%:*}"
        awk -v n="$name" -v v="$value" '
            { key = $0; sub(/=.*/, "", key); sub(/:.*/, "", key) }
            key == n { found = 1; same = (substr($0, index($0, "=") + 1) == v) }
            END { exit !(found && same) }' "$dir/CMakeCache.txt" || return 1
    done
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

# The Windows build: Debian's MinGW-w64 compilers, and Qt built for Windows
# from Debian's own Qt source, at the host Qt's version, with what Pelnor
# does not use left out. Qt's own texts are the host's .qm files
# (qt6-translations-l10n), the same on every system.
WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix cmake make qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools
    qt6-translations-l10n)
# Off: modules and system parts nothing here uses, and "tabletevent" (the
# source package has no Wintab headers). Without OpenGL the platform plugin
# builds only without dynamic GL, and without Direct2D only without
# DirectWrite (GDI fonts then, which Wine handles best too). The third-party
# libraries are Qt's own copies: there are no Windows builds of the system's.
WINDOWS_QT_FEATURES=(
    -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_dynamicgl=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite=OFF -DFEATURE_directwrite3=OFF
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_glib=OFF -DFEATURE_fontconfig=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
)
WINDOWS_CACHE="${PELNOR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pelnor}"

# The Debian version of the host Qt, whose tools build the Windows Qt and
# Pelnor for Windows: the Windows Qt is built from the same version's source,
# so that the two match.
windows_qt_version() {
    dpkg-query -W -f='${Version}' qt6-base-dev
}

# The cache folder of the Windows Qt: its version and a hash of the features
# chosen, so that an update of Debian's Qt or a changed choice builds anew.
# Needs qt6-base-dev installed.
windows_qt_prefix() {
    local version features
    version="$(windows_qt_version)"
    features="$(printf '%s\n' "${WINDOWS_QT_FEATURES[@]}" | sha256sum | cut -c1-12)"
    echo "$WINDOWS_CACHE/qt-$version-mingw-x86_64-$features"
}
