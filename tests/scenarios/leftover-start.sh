#!/usr/bin/env bash
# A start that finds no data file but the leftover of a cut-off save beside
# it (as a save killed between its two moves left it), holding Ann Lee: a
# box asks first, names the leftover and counts its persons (where the
# system lets a box's text be copied), and nothing is written over the
# leftover. CASE:
#   no   an alert start, which must not end unseen; No (Esc) ends it with
#        nothing written and the leftover unchanged
#   yes  a normal start; Yes (Enter) makes the leftover the data file, and
#        the roster window lists Ann Lee, whom closing it saves
# Usage: leftover-start.sh linux PELNOR CASE | wine ZIP PREFIX_TEMPLATE CASE
# shellcheck source=tests/scenarios/scenario.sh
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
case="${1:-}"
sys_desktop

leftover="$E2E_APP/.pelnor.txt.Ab12Cd"
e2e_block 'Ann Lee' 30 46300.5 >"$leftover"
cp "$leftover" "$E2E_WORK/expected"

case "$case" in
    no) mode=(-m) ;;
    yes) mode=() ;;
    *) e2e_fail "unknown case $case" ;;
esac
sys_start "${mode[@]}"
box="$(e2e_window '^pelnor$')"
sys_wait_front "$box"
sys_box_says "$box" 'pelnor.txt is missing' '.pelnor.txt.Ab12Cd' ', 1 person:'
if [ "$case" = no ]; then
    sys_key "$box" Escape
    e2e_wait_exit "$E2E_START_LIMIT"
    [ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS after No; output: $(cat "$E2E_WORK/pelnor.log")"
    [ ! -e "$E2E_DATA" ] || e2e_fail "No wrote a data file: $(od -c "$E2E_DATA")"
    cmp -s "$leftover" "$E2E_WORK/expected" || e2e_fail "No changed the leftover: $(ls -a "$E2E_APP")"
    exit 0
fi

sys_key "$box" Return
e2e_wait_gone "$box"
roster="$(e2e_window '^Quorvane$')"
sys_close_roster "$roster"
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS after Yes; output: $(cat "$E2E_WORK/pelnor.log")"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the data file does not hold Ann Lee: $(od -c "$E2E_DATA")"
[ ! -e "$leftover" ] || e2e_fail "the leftover is still there beside the data file"
