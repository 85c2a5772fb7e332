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
