# shellcheck shell=bash
# Orca, the screen reader, for the end-to-end tests that listen to it:
# sourced after e2e_init. orca_start starts it with speech-dispatcher's
# dummy module in a process namespace of its own (Orca refuses to run beside
# another Orca of the same user and shrugs off SIGTERM; the namespace's
# first process, killed at the end, takes everything in it along), and what
# Orca says is read from its debug log. Skipped (77) where Orca or such a
# namespace cannot start; failed under CI. Orca takes its language from the
# environment it starts in.

ORCA_SESSION_PID=""

# orca_start: Orca running, its debug log in $debug, the session bus
# exported for the program.
orca_start() {
    e2e_require orca orca
    e2e_require speech-dispatcher speech-dispatcher
    e2e_require dbus-daemon dbus-daemon
    e2e_require script bsdutils
    [ -x /usr/lib/speech-dispatcher-modules/sd_dummy ] \
        || e2e_fail "speech-dispatcher's dummy module is missing: apt-get install speech-dispatcher (scripts/test does)"

    # Orca's settings, its speech server's and the buses' files stay in here.
    export HOME="$E2E_WORK/home" XDG_CONFIG_HOME="$E2E_WORK/config" XDG_DATA_HOME="$E2E_WORK/data" \
        XDG_CACHE_HOME="$E2E_WORK/cache" XDG_STATE_HOME="$E2E_WORK/state"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"

    # A process namespace as root can make it, else as the user mapped onto
    # itself (which keeps the user id the session bus checks).
    namespace=()
    for try in "unshare --pid --fork --mount-proc" "unshare --map-current-user --pid --fork --mount-proc"; do
        read -ra words <<<"$try"
        if "${words[@]}" true 2>/dev/null; then
            namespace=("${words[@]}")
            break
        fi
    done
    [ ${#namespace[@]} -gt 0 ] || e2e_skip "no process namespace can be made here (unshare), so Orca would see, and refuse to run beside, any other Orca of this user"

    trap 'orca_end; e2e_cleanup' EXIT

    "${namespace[@]}" --kill-child bash "$(dirname "${BASH_SOURCE[0]}")/orca-session.sh" "$E2E_WORK" \
        >"$E2E_WORK/session.log" 2>&1 &
    ORCA_SESSION_PID=$!

    debug="$E2E_WORK/orca-debug.txt"
    deadline=$((SECONDS + 60))
    until grep -q 'ORCA: Starting ATSPI registry' "$debug" 2>/dev/null; do
        if grep -qs 'already running' "$debug"; then
            e2e_skip "Orca refused to start: $(cat "$debug")"
        fi
        [ $SECONDS -lt $deadline ] || e2e_skip "Orca did not start within 60 s: $(cat "$debug" "$E2E_WORK/speechd.out" "$E2E_WORK/session.log" 2>/dev/null | tail -n 20)"
        e2e_running "$ORCA_SESSION_PID" || e2e_skip "Orca's session ended: $(cat "$E2E_WORK/session.log")"
        sleep 0.1
    done
    DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$E2E_WORK/bus")"
    export DBUS_SESSION_BUS_ADDRESS
}

# orca_end: Orca's namespace ended, with everything in it.
orca_end() {
    # unshare ignores SIGTERM; the namespace's first process, killed, takes
    # every process of the namespace with it.
    [ -n "$ORCA_SESSION_PID" ] || return 0
    local first
    first="$(cut -d' ' -f1 "/proc/$ORCA_SESSION_PID/task/$ORCA_SESSION_PID/children" 2>/dev/null || true)"
    [ -z "$first" ] || kill -KILL "$first" 2>/dev/null || true
    kill -KILL "$ORCA_SESSION_PID" 2>/dev/null || true
    wait "$ORCA_SESSION_PID" 2>/dev/null || true
}

# spoken: every utterance so far, one a line; an utterance of several
# lines (a label's text with its line breaks) joined by spaces.
spoken() {
    awk -v q="'" '
        function out(text) { sub(q "( voice=[a-z]*)? *[{].*$", "", text); print text; open = 0 }
        open { line = $0; sub(/^ +/, "", line); text = text " " line; if ($0 ~ q "( voice=[a-z]*)? *[{]") out(text); next }
        $0 ~ "^[0-9:.]* - SPEECH OUTPUT: " q {
            text = $0; sub("^[0-9:.]* - SPEECH OUTPUT: " q, "", text)
            if (text ~ q "( voice=[a-z]*)? *[{]") out(text); else open = 1
        }' "$debug"
}

# hear PATTERN [WHAT]: waits until an utterance after the first SKIP ones
# matches PATTERN (grep -E); prints the utterances up to it.
hear() {
    local pattern="$1" deadline=$((SECONDS + 30)) said
    while :; do
        said="$(spoken | tail -n +"$((skip + 1))")"
        if grep -qE -- "$pattern" <<<"$said"; then
            sed -n "1,/$pattern/p" <<<"$said"
            return
        fi
        [ $SECONDS -lt $deadline ] || e2e_fail "Orca did not say /$pattern/ within 30 s; it said: $said"
        sleep 0.05
    done
}

# after KEY... PATTERN: presses the keys, then hears PATTERN said from then on.
after() {
    skip="$(spoken | wc -l)"
    xdotool key "${@:1:$#-1}"
    hear "${@: -1}"
}

# contains TEXT FRAGMENT...: each fragment occurs in TEXT, in order.
contains() {
    local text="$1" fragment
    shift
    for fragment in "$@"; do
        [[ "$text" == *"$fragment"* ]] || return 1
        text="${text#*"$fragment"}"
    done
}
