#!/usr/bin/env bash
# A note typed with the keyboard alone into a person found by three letters:
# Ctrl+F, "sto", Enter to the narrowed table, F2 for the person dialog, Tab
# to the note, two lines, Tab and Enter for "Ok", then the window closed.
# The note is then in that person's block alone, and a new start shows it
# in the person dialog.
# Usage: note-find.sh linux PELNOR | wine ZIP PREFIX_TEMPLATE
# shellcheck source=tests/scenarios/scenario.sh
source "$(dirname "${BASH_SOURCE[0]}")/scenario.sh"
sys_desktop

# note_roster [noted]: the roster the walk starts from, or with an argument
# the same after Zoë's note was typed.
note_roster() {
    e2e_block Bob 400000 46300.5
    if [ $# -gt 0 ]; then
        printf 'Name Zo\xC3\xAB Stone\r\nContactInterval 30\r\nLastContact 46300.5\r\nNote call back\\nabout the trip\r\n\r\n'
    else
        e2e_block 'Zoë Stone' 30 46300.5
    fi
    e2e_block 'Ann Lee' 10 46300.5
}

# find_and_open ROSTER: Ctrl+F, three letters of Zoë's name, Enter to the
# narrowed table, F2: prints her dialog, once it is in front.
find_and_open() {
    local roster="$1" dialog
    sys_wait_front "$roster" "$E2E_START_LIMIT"
    sys_key "$roster" ctrl+f
    sys_type "$roster" sto 50
    sys_key "$roster" Return F2
    dialog="$(e2e_window '^Edit Person$')"
    sys_wait_front "$dialog"
    echo "$dialog"
}

# type_note DIALOG: Tab to the note (past Birthday), two lines, Tab and Enter for "Ok".
type_note() {
    sys_key "$1" Tab Tab Tab Tab Tab
    sys_type "$1" 'call back'
    sys_key "$1" Return
    sys_type "$1" 'about the trip'
    sys_key "$1" Tab Return
    e2e_wait_gone "$1"
}

note_roster >"$E2E_DATA"
# shellcheck disable=SC2119 # normal mode: no arguments
sys_start
roster="$(e2e_window '^Quorvane$')"
type_note "$(find_and_open "$roster")"
sys_close_roster "$roster"
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
note_roster noted >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the note is not in Zoë's block alone: $(od -c "$E2E_DATA")"

# Started again: the dialog shows the note as typed (copied from the field).
# shellcheck disable=SC2119
sys_start
roster="$(e2e_window '^Quorvane$')"
dialog="$(find_and_open "$roster")"
sys_key "$dialog" Tab Tab Tab Tab Tab ctrl+a
note="$(sys_copied_text "$dialog")"
[ "$note" = $'call back\nabout the trip' ] || e2e_fail "the note field holds: $note"
# On to "Cancel": the dialog has no key of its own for it.
sys_key "$dialog" Tab Tab Return
e2e_wait_gone "$dialog"
sys_close_roster "$roster"
e2e_wait_exit 30
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the second start changed the file: $(od -c "$E2E_DATA")"
