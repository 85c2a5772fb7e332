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
e2e_wait_gone "$dialog"
chooser="$(e2e_window '^Choose whom to add$')"
sys_wait_front "$chooser"
sys_key "$chooser" space Return
e2e_wait_gone "$chooser"

sys_key "$roster" Tab space
dialog="$(e2e_window '^Export')"
sys_wait_front "$dialog"
sys_type_path "$dialog" "$E2E_WORK/roster.csv"
sys_key "$dialog" Return
e2e_wait_gone "$dialog"
sys_close_roster "$roster"
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"

# The data file holds Bob, then Zoë Stone and 山田太郎 as imported, 山田's
# last contact 12 days before Zoë's; the exported CSV holds all three after
# its BOM and heading.
now="$(sys_contact_now 7)"
csv="$E2E_WORK/roster.csv"
{ e2e_block Bob 400000 46300.5; printf 'Name Zoë Stone\r\nContactInterval 25\r\nLastContact %s\r\n\r\n' "$now"
  printf 'Name 山田太郎\r\nContactInterval 25\r\n'; } >"$E2E_WORK/expected"
cmp -s <(head -n 10 "$E2E_DATA") "$E2E_WORK/expected" \
    || e2e_fail "the chosen persons are not in the data file: $(od -c "$E2E_DATA")"
spread="$(sed -n '11p' "$E2E_DATA" | tr -d '\r')"
[ "$(sed -n '12,$p' "$E2E_DATA" | tr -d '\r')" = "" ] && [ "$(wc -l <"$E2E_DATA")" -eq 12 ] \
    || e2e_fail "more than the chosen persons in the data file: $(cat "$E2E_DATA")"
awk -v v="${spread#LastContact }" -v now="$now" 'BEGIN { gsub(",", ".", v); gsub(",", ".", now)
    exit !(v - (now - 12) < 1e-6 && (now - 12) - v < 1e-6) }' \
    || e2e_fail "山田's first reminder is not spread 12 days from Zoë's: $spread, now $now"
[ -f "$csv" ] || e2e_fail "nothing was exported to $csv"
[ "$(head -c 3 "$csv" | od -An -tx1 | tr -d ' ')" = efbbbf ] || e2e_fail "the CSV has no BOM: $(od -c "$csv" | head -n 3)"
[ "$(cut -d, -f1 "$csv" | tr -d '\r' | tail -n +2)" = $'Bob\nZoë Stone\n山田太郎' ] \
    || e2e_fail "the CSV does not list the three: $(cat "$csv")"
