#!/usr/bin/env bash
# Import and export with the keyboard alone, through the system's file
# dialogs: Ctrl+F, Tab to "Import…", Space, the file's path typed and Enter;
# the summary box names what will be added and what not (where the system
# lets a box's text be copied; on Linux a screen reader's tests hear it),
# Enter says Yes. Then Tab to "Export…", the CSV's path, Enter, and the
# window closed. The data file then holds the new persons (interval 25, last
# contact now) after the one who was there, among them a name from a card in
# Shift_JIS as a Japanese phone writes it, and the CSV all four.
# Usage: import-export.sh linux PELNOR | wine ZIP PREFIX_TEMPLATE
# shellcheck source=tests/scenarios/scenario.sh
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
sys_desktop

e2e_block Bob 400000 46300.5 >"$E2E_DATA"
e2e_address_book >"$E2E_WORK/phone.vcf"
# 山田太郎 (Yamada Taro) in Shift_JIS.
printf 'BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=SHIFT_JIS:\x8E\x52\x93\x63\x91\xBE\x98\x59\r\nEND:VCARD\r\n' \
    >>"$E2E_WORK/phone.vcf"

# shellcheck disable=SC2119 # normal mode: no arguments
sys_start
roster="$(e2e_window '^Quorvane$')"
sys_wait_front "$roster"
sys_key "$roster" ctrl+f Tab space
dialog="$(e2e_window '^Import')"
sys_wait_front "$dialog"
sys_type_path "$dialog" "$E2E_WORK/phone.vcf"
sys_key "$dialog" Return
summary="$(e2e_window '^pelnor$')"
sys_wait_front "$summary"
sys_box_says "$summary" '3 new persons' '山田太郎' '1 skipped' '1 without a name'
sys_key "$summary" Return
e2e_wait_gone "$summary"

sys_key "$roster" Tab space
dialog="$(e2e_window '^Export')"
sys_wait_front "$dialog"
sys_type_path "$dialog" "$E2E_WORK/roster.csv"
sys_key "$dialog" Return
e2e_wait_gone "$dialog"
sys_close_roster "$roster"
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"

# The data file holds Bob, then Ann Lee, Zoë Stone and 山田太郎 as
# imported; the exported CSV holds all four after its BOM and heading.
now="$(sys_contact_now 7)"
csv="$E2E_WORK/roster.csv"
{ e2e_block Bob 400000 46300.5; e2e_block 'Ann Lee' 25 "$now"; e2e_block 'Zoë Stone' 25 "$now"; e2e_block 山田太郎 25 "$now"; } \
    >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the imported persons are not in the data file: $(od -c "$E2E_DATA")"
[ -f "$csv" ] || e2e_fail "nothing was exported to $csv"
[ "$(head -c 3 "$csv" | od -An -tx1 | tr -d ' ')" = efbbbf ] || e2e_fail "the CSV has no BOM: $(od -c "$csv" | head -n 3)"
[ "$(cut -d, -f1 "$csv" | tr -d '\r' | tail -n +2)" = $'Bob\nAnn Lee\nZoë Stone\n山田太郎' ] \
    || e2e_fail "the CSV does not list the four: $(cat "$csv")"
