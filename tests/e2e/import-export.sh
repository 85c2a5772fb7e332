#!/usr/bin/env bash
# Import and export with the keyboard alone: Ctrl+F, Tab to "Import…", Space,
# the file's path typed into the file dialog and Enter; Enter says Yes to
# the summary (what it says is checked where a screen reader hears it). Then Tab to
# "Export…", the CSV's path, Enter. Closed, the data file holds the new
# persons (interval 25, last contact now) after the one who was there, and
# the CSV holds all three.
# Usage: import-export.sh PELNOR
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1"
e2e_start_wm

e2e_block Bob 400 46300.5 >"$E2E_DATA"
e2e_address_book >"$E2E_WORK/phone.vcf"

# shellcheck disable=SC2119 # normal mode: no arguments
e2e_run
roster="$(e2e_window '^Quorvane$')"
e2e_wait_active "$roster"
xdotool key ctrl+f Tab space
dialog="$(e2e_window '^Import')"
e2e_wait_active "$dialog"
xdotool type --delay 20 "$E2E_WORK/phone.vcf"
xdotool key Return
summary="$(e2e_window '^pelnor$')"
e2e_wait_active "$summary"
xdotool key Return
e2e_wait_gone "$summary"

xdotool key Tab space
dialog="$(e2e_window '^Export')"
e2e_wait_active "$dialog"
xdotool type --delay 20 "$E2E_WORK/roster.csv"
xdotool key Return
e2e_wait_gone "$dialog"
xdotool key ctrl+alt+Escape
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"

e2e_imported_check "$E2E_WORK/roster.csv" 400 "$(e2e_contact_now 7)"
