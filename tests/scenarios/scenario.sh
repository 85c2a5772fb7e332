# shellcheck shell=bash
# Sourced first by every scenario here. A scenario is written once and runs
# on both systems; its first argument names the system, whose harness gives
# it that system's part (starting the program, keys, the clock, paths) as
# the sys_* functions. The system's own arguments follow; what is left ($1
# on) is the scenario's own.
#   NAME.sh linux PELNOR [ARG...]              the Linux program on Xvfb, on a fixed clock
#   NAME.sh wine ZIP PREFIX_TEMPLATE [ARG...]  the Windows program's zip under Wine
case "${1:-}" in
    linux)
        # shellcheck source=tests/e2e/harness.sh
        source "$(dirname "${BASH_SOURCE[0]}")/../e2e/harness.sh"
        ;;
    wine)
        # shellcheck source=tests/windows/harness.sh
        source "$(dirname "${BASH_SOURCE[0]}")/../windows/harness.sh"
        ;;
    *)
        echo "usage: $0 linux PELNOR [ARG...] | wine ZIP PREFIX_TEMPLATE [ARG...]" >&2
        exit 2
        ;;
esac
shift
sys_init "$@"
shift "$SYS_ARGC"

# scenario_start_unseen WHEN: an alert start with nobody to remind shows no
# window, ends with status 0 and leaves the data file as $E2E_WORK/expected
# holds it; WHEN ("the same day") names the start in a failure.
scenario_start_unseen() {
    e2e_watch_maps "$E2E_WORK/maps.log"
    sys_start -m
    e2e_wait_exit "$E2E_START_LIMIT"
    [ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS $1"
    e2e_expect_no_map "$E2E_WORK/maps.log"
    cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the start $1 changed the file: $(od -c "$E2E_DATA")"
}
