#!/usr/bin/env bash
# The Windows program's Import and Export with the keyboard alone, through
# the system's file dialogs: Ctrl+F, Tab to "Import…", Space, the file's
# path typed and Enter; the summary box (copied with Ctrl+C) names what will
# be added and what not, Enter says Yes; Tab to "Export…", the CSV's path,
# Enter; Alt+F4. The data file then holds the new persons (interval 25, last
# contact now) after the one who was there, and the CSV all three.
# Usage: import-export.sh ZIP PREFIX_TEMPLATE
# shellcheck source=tests/windows/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
wine_init "$1" "$2"

e2e_block Bob 400000 46300.5 >"$E2E_DATA"
e2e_address_book >"$E2E_WORK/phone.vcf"
# The folder as Windows names it through Wine's Z: drive, without its
# drive's colon (see wine_type_path).
folder="$(tr / '\\' <<<"$E2E_WORK")"

started="$(wine_now)"
# shellcheck disable=SC2119 # normal mode: no arguments
wine_run
roster="$(e2e_window '^Quorvane$' 60)"
# No window manager runs here to give windows the X focus: keys go to them.
xdotool key --window "$roster" ctrl+f Tab space
dialog="$(e2e_window '^Import' 60)"
wine_type_path "$dialog" "$folder\\phone.vcf"
xdotool key --window "$dialog" Return
summary="$(e2e_window '^pelnor$' 60)"
said="$(wine_copied_text "$summary")"
[[ "$said" == *'2 new persons'* && "$said" == *'1 skipped'* && "$said" == *'1 without a name'* ]] \
    || e2e_fail "the summary said: $said"
xdotool key --window "$summary" Return
e2e_wait_gone "$summary"

xdotool key --window "$roster" Tab space
dialog="$(e2e_window '^Export' 60)"
wine_type_path "$dialog" "$folder\\roster.csv"
xdotool key --window "$dialog" Return
e2e_wait_gone "$dialog"
xdotool key --window "$roster" alt+F4
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"

e2e_imported_check "$E2E_WORK/roster.csv" 400000 "$(wine_expect_contact_between 7 "$started" "$(wine_now)")"
