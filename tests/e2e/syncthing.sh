# shellcheck shell=bash
# The variables set here are read by the scripts that source this file.
# shellcheck disable=SC2034

# Two Syncthing instances on this machine keeping two folders in step, as a
# user's sync tool keeps the data file's folder between two computers.
# Sourced by the e2e tests after harness.sh (it sources that itself where it
# is not yet).
#
#   sync_start DIR_A DIR_B    makes, configures and starts both instances,
#                             A keeping DIR_A, B keeping DIR_B; returns once
#                             they are connected and both folders are idle
#   sync_wait_settled [S]     both folders scanned, idle and in step
#   sync_pause A|B            that side stops syncing with the other
#   sync_resume A|B           and takes it up again
#   sync_make_conflict NAME OLDER NEWER
#                             NAME written with OLDER in A and, a second
#                             later, with NEWER in B while A is paused: NEWER
#                             wins on both sides, OLDER is kept as a conflict
#                             copy
#   sync_stop                 ends both by their process ids (also on exit)
#
# Nothing leaves 127.0.0.1: each listens on a loopback port of its own and
# knows the other only by its loopback address; discovery, relays, NAT
# traversal, usage and crash reports and upgrades are off. Each instance's
# home (keys, configuration, database, log) is under SYNC_WORK.

if ! declare -F e2e_skip >/dev/null; then
    # shellcheck source=tests/e2e/harness.sh
    source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
fi

# The folder's ID, the same on both sides.
SYNC_FOLDER=pelnor
# How long the instances may take to answer and to connect, and a change or
# a scan to settle; each is a few seconds on an idle machine.
SYNC_START_LIMIT=30
SYNC_SETTLE_LIMIT=30

SYNC_WORK=""
SYNC_OWN_WORK=""
declare -gA SYNC_PID=() SYNC_GUI=() SYNC_KEY=() SYNC_ID=() SYNC_DIR=()

# sync_require: syncthing, curl and jq (each its package's name), or a skip
# (a failure under CI).
sync_require() {
    local command
    for command in syncthing curl jq; do
        command -v "$command" >/dev/null \
            || e2e_skip "$command is missing: apt-get install $command (scripts/test does)"
    done
}

# sync_free_port: sets SYNC_PORT to a loopback TCP port nothing listens on
# now, and none this harness picked before (it runs in this shell, not in a
# command substitution, to remember them). Below the system's range of
# ephemeral ports, which every outgoing connection (curl, the instances'
# own) may take at any moment: a port picked there was once taken by one
# between the look and the instance's start.
SYNC_PORTS=" "
sync_free_port() {
    local port tries=0 first
    first="$(cut -f1 /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)"
    [ "$first" -gt 11000 ] 2>/dev/null || first=32768
    while [ $tries -lt 200 ]; do
        port=$((10000 + RANDOM % (first - 10000)))
        tries=$((tries + 1))
        [[ "$SYNC_PORTS" != *" $port "* ]] || continue
        # A refused connection is a free port (as far as one can tell before
        # taking it).
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            SYNC_PORTS+="$port "
            SYNC_PORT=$port
            return
        fi
    done
    e2e_skip "no free loopback port"
}

# sync_api SIDE METHOD PATH: the REST API of side A or B; prints the answer.
sync_api() {
    local side="$1" method="$2" path="$3"
    curl -sS --fail --max-time 10 -X "$method" -H "X-API-Key: ${SYNC_KEY[$side]}" \
        "http://${SYNC_GUI[$side]}$path"
}

sync_other() {
    if [ "$1" = A ]; then echo B; else echo A; fi
}

# sync_log SIDE: the last lines of that instance's log.
sync_log() {
    tail -n 20 "$SYNC_WORK/$1/syncthing.log" 2>/dev/null || true
}

sync_fail() {
    local side
    for side in A B; do
        echo "--- Syncthing $side's log, its end:" >&2
        sync_log "$side" >&2
    done
    e2e_fail "$@"
}

# sync_make_home SIDE: keys and a certificate in a home of its own; sets
# SYNC_ID, SYNC_GUI and SYNC_KEY for SIDE. The configuration comes after,
# once both IDs are known.
sync_make_home() {
    local side="$1" home="$SYNC_WORK/$1"
    mkdir -p "$home"
    syncthing generate --no-default-folder --skip-port-probing --home="$home" >"$home/generate.log" 2>&1 \
        || { cat "$home/generate.log" >&2; e2e_skip "syncthing could not make its keys"; }
    SYNC_ID[$side]="$(syncthing serve --home="$home" --device-id 2>/dev/null)"
    [ -n "${SYNC_ID[$side]}" ] || e2e_skip "syncthing told no device ID"
    sync_free_port
    SYNC_GUI[$side]="127.0.0.1:$SYNC_PORT"
    SYNC_KEY[$side]="pelnor-e2e-$side-$RANDOM$RANDOM$RANDOM"
}

# sync_write_config SIDE LISTEN_PORT OTHER_PORT: SIDE's config.xml, written
# before its first start, at the configuration version its own generate
# wrote.
sync_write_config() {
    local side="$1" listen="$2" other_port="$3" other version home="$SYNC_WORK/$1"
    other="$(sync_other "$side")"
    version="$(sed -n 's/.*<configuration version="\([0-9]*\)".*/\1/p' "$home/config.xml")"
    [ -n "$version" ] || e2e_skip "syncthing's generated configuration has no version"
    cat >"$home/config.xml" <<EOF
<configuration version="$version">
    <folder id="$SYNC_FOLDER" label="$SYNC_FOLDER" path="${SYNC_DIR[$side]}" type="sendreceive"
        rescanIntervalS="2" fsWatcherEnabled="true" fsWatcherDelayS="1" ignorePerms="false" autoNormalize="true">
        <filesystemType>basic</filesystemType>
        <device id="${SYNC_ID[A]}"></device>
        <device id="${SYNC_ID[B]}"></device>
        <minDiskFree unit="%">0</minDiskFree>
        <maxConflicts>10</maxConflicts>
        <markerName>.stfolder</markerName>
    </folder>
    <device id="${SYNC_ID[$side]}" name="$side" compression="metadata">
        <address>dynamic</address>
    </device>
    <device id="${SYNC_ID[$other]}" name="$other" compression="metadata">
        <address>tcp://127.0.0.1:$other_port</address>
    </device>
    <gui enabled="true" tls="false">
        <address>${SYNC_GUI[$side]}</address>
        <apikey>${SYNC_KEY[$side]}</apikey>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:$listen</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <stunKeepaliveStartS>0</stunKeepaliveStartS>
        <urAccepted>-1</urAccepted>
        <crashReportingEnabled>false</crashReportingEnabled>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <startBrowser>false</startBrowser>
        <reconnectionIntervalS>1</reconnectionIntervalS>
        <keepTemporariesH>0</keepTemporariesH>
        <minHomeDiskFree unit="%">0</minHomeDiskFree>
    </options>
</configuration>
EOF
}

# sync_start_one SIDE: starts SIDE's instance; sets SYNC_PID.
sync_start_one() {
    local side="$1" home="$SYNC_WORK/$1"
    # Without a monitor process (STMONITORED: as the monitor starts the
    # process that syncs), so that the one process started is the one that
    # runs and its id is all there is to end; --no-restart alone keeps the
    # monitor.
    STMONITORED=yes STNODEFAULTFOLDER=1 STNOUPGRADE=1 syncthing serve --no-browser --no-restart --no-upgrade \
        --home="$home" >"$home/syncthing.log" 2>&1 &
    SYNC_PID[$side]=$!
}

# sync_wait_answer SIDE: until SIDE's REST API answers.
sync_wait_answer() {
    local side="$1" deadline=$((SECONDS + SYNC_START_LIMIT))
    until sync_api "$side" GET /rest/system/ping 2>/dev/null | grep -q pong; do
        if ! e2e_running "${SYNC_PID[$side]}"; then
            sync_log "$side" >&2
            e2e_skip "Syncthing $side ended at its start"
        fi
        [ $SECONDS -lt $deadline ] || { sync_log "$side" >&2; e2e_skip "Syncthing $side did not answer within $SYNC_START_LIMIT s"; }
        sleep 0.1
    done
}

# sync_connected SIDE: whether SIDE is connected to the other side.
sync_connected() {
    local other
    other="$(sync_other "$1")"
    sync_api "$1" GET /rest/system/connections 2>/dev/null \
        | jq -e --arg id "${SYNC_ID[$other]}" '.connections[$id].connected == true' >/dev/null
}

# sync_wait_connected [SECONDS]: until both sides see each other.
sync_wait_connected() {
    local limit="${1:-$SYNC_START_LIMIT}"
    local deadline=$((SECONDS + limit))
    until sync_connected A && sync_connected B; do
        [ $SECONDS -lt $deadline ] || sync_fail "the two Syncthing instances did not connect within $limit s"
        sleep 0.1
    done
}

# sync_start DIR_A DIR_B: see above. DIR_A and DIR_B are made where missing.
sync_start() {
    sync_require
    [ -z "${SYNC_PID[A]:-}" ] || e2e_fail "sync_start: the instances run already"
    SYNC_DIR[A]="$(mkdir -p "$1" && cd "$1" && pwd -P)"
    SYNC_DIR[B]="$(mkdir -p "$2" && cd "$2" && pwd -P)"
    if [ -n "$E2E_WORK" ]; then
        SYNC_WORK="$E2E_WORK/syncthing"
    else
        SYNC_WORK="$(mktemp -d "${TMPDIR:-/tmp}/pelnor-sync.XXXXXX")"
        SYNC_OWN_WORK=1
    fi
    sync_trap_exit
    # The folder marker Syncthing looks for before it touches a folder.
    mkdir -p "${SYNC_DIR[A]}/.stfolder" "${SYNC_DIR[B]}/.stfolder"
    sync_make_home A
    sync_make_home B
    local port_a port_b
    sync_free_port
    port_a=$SYNC_PORT
    sync_free_port
    port_b=$SYNC_PORT
    sync_write_config A "$port_a" "$port_b"
    sync_write_config B "$port_b" "$port_a"
    sync_start_one A
    sync_start_one B
    sync_wait_answer A
    sync_wait_answer B
    sync_wait_connected
    sync_wait_settled "$SYNC_SETTLE_LIMIT"
}

# sync_trap_exit: sync_stop on exit, before whatever the script's exit trap
# did already (harness.sh's clean-up deletes the folder the homes are in).
sync_trap_exit() {
    local previous
    previous="$(trap -p EXIT | sed -e "s/^trap -- '//" -e "s/' EXIT\$//")"
    # shellcheck disable=SC2064
    trap "sync_stop${previous:+; $previous}" EXIT
}

# sync_scan SIDE: SIDE scans its folder now, as it does every two seconds
# or when the watcher reports a change; returns when the scan is done.
sync_scan() {
    sync_api "$1" POST "/rest/db/scan?folder=$SYNC_FOLDER" >/dev/null \
        || sync_fail "Syncthing $1 did not scan its folder"
}

# sync_in_step SIDE: SIDE's folder is idle, needs nothing, and SIDE knows the
# other side to have all it has.
sync_in_step() {
    local side="$1" other status completion
    other="$(sync_other "$side")"
    status="$(sync_api "$side" GET "/rest/db/status?folder=$SYNC_FOLDER" 2>/dev/null)" || return 1
    completion="$(sync_api "$side" GET "/rest/db/completion?folder=$SYNC_FOLDER&device=${SYNC_ID[$other]}" 2>/dev/null)" \
        || return 1
    jq -e '.state == "idle" and .needTotalItems == 0 and .pullErrors == 0' <<<"$status" >/dev/null \
        && jq -e '.completion == 100 and .needItems == 0 and .needDeletes == 0' <<<"$completion" >/dev/null
}

# sync_wait_settled [SECONDS]: both folders scanned (what was written before
# the call is seen), both idle and in step.
sync_wait_settled() {
    local limit="${1:-$SYNC_SETTLE_LIMIT}"
    local deadline=$((SECONDS + limit))
    sync_scan A
    sync_scan B
    until sync_in_step A && sync_in_step B; do
        if [ $SECONDS -ge $deadline ]; then
            echo "--- A: $(sync_api A GET "/rest/db/status?folder=$SYNC_FOLDER" 2>&1 | jq -c '{state, needTotalItems, pullErrors}' 2>&1)" >&2
            echo "--- B: $(sync_api B GET "/rest/db/status?folder=$SYNC_FOLDER" 2>&1 | jq -c '{state, needTotalItems, pullErrors}' 2>&1)" >&2
            sync_fail "the folders were not in step within $limit s"
        fi
        sleep 0.1
    done
}

# sync_pause SIDE: SIDE stops syncing with the other side (the connection
# is paused on SIDE, as a user pauses a device); returns once both sides see
# the connection gone.
sync_pause() {
    local side="$1" other deadline=$((SECONDS + SYNC_SETTLE_LIMIT))
    other="$(sync_other "$side")"
    sync_api "$side" POST "/rest/system/pause?device=${SYNC_ID[$other]}" >/dev/null \
        || sync_fail "Syncthing $side did not pause $other"
    while sync_connected A || sync_connected B; do
        [ $SECONDS -lt $deadline ] || sync_fail "the connection stayed after pausing $other on $side"
        sleep 0.1
    done
}

# sync_resume SIDE: SIDE syncs with the other side again; returns once they
# are connected (not yet in step: sync_wait_settled).
sync_resume() {
    local side="$1" other
    other="$(sync_other "$side")"
    sync_api "$side" POST "/rest/system/resume?device=${SYNC_ID[$other]}" >/dev/null \
        || sync_fail "Syncthing $side did not resume $other"
    sync_wait_connected "$SYNC_SETTLE_LIMIT"
}

# sync_make_conflict NAME OLDER NEWER: see above. Returns with the folders in
# step.
sync_make_conflict() {
    local name="$1" older="$2" newer="$3"
    sync_pause A
    printf '%s' "$older" >"${SYNC_DIR[A]}/$name"
    printf '%s' "$newer" >"${SYNC_DIR[B]}/$name"
    # A second apart, whichever was written first: the newer file wins.
    touch -d '@'"$(($(date +%s) - 1))" "${SYNC_DIR[A]}/$name"
    sync_scan A
    sync_scan B
    sync_resume A
    sync_wait_settled "$SYNC_SETTLE_LIMIT"
}

# sync_stop: ends both instances by their process ids and waits for them;
# removes their homes unless E2E_KEEP is set. Safe to call more than once.
sync_stop() {
    local side pid
    for side in A B; do
        pid="${SYNC_PID[$side]:-}"
        [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    done
    for side in A B; do
        pid="${SYNC_PID[$side]:-}"
        [ -n "$pid" ] || continue
        # Syncthing ends on SIGTERM within a second; one that hangs is
        # killed.
        local deadline=$((SECONDS + 10))
        while e2e_running "$pid" && [ $SECONDS -lt $deadline ]; do
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        unset "SYNC_PID[$side]"
    done
    if [ -n "$SYNC_OWN_WORK" ] && [ -z "${E2E_KEEP:-}" ]; then
        rm -rf "$SYNC_WORK"
        SYNC_OWN_WORK=""
    fi
}
