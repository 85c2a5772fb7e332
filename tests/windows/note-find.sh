#!/usr/bin/env bash
# The Windows program: a note typed with the keyboard alone into a person
# found by three letters (Ctrl+F, "sto", Enter, F2, Tab to the note, two
# lines, Tab and Enter for "Ok"), the window closed with Alt+F4. The note is
# then in that person's block alone, and a new start shows it in the person
# dialog.
# Usage: note-find.sh ZIP PREFIX_TEMPLATE
# shellcheck source=tests/windows/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
wine_init "$1" "$2"
# No window manager runs here to give windows the X focus: keys go to them.
E2E_SEND=1

e2e_note_roster 400000 >"$E2E_DATA"
# shellcheck disable=SC2119 # normal mode: no arguments
wine_run
roster="$(e2e_window '^Quorvane$' 60)"
e2e_type_note "$(e2e_find_and_open "$roster" 60)"
xdotool key --window "$roster" alt+F4
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
e2e_note_roster 400000 noted >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the note is not in Zoë's block alone: $(od -c "$E2E_DATA")"

# Started again: the dialog shows the note as typed (copied from the field).
# shellcheck disable=SC2119
wine_run
roster="$(e2e_window '^Quorvane$' 60)"
dialog="$(e2e_find_and_open "$roster" 60)"
xdotool key --window "$dialog" Tab Tab Tab Tab ctrl+a
note="$(wine_copied_text "$dialog")"
[ "$note" = $'call back\nabout the trip' ] || e2e_fail "the note field holds: $note"
# On to "Cancel": the dialog has no key of its own for it.
xdotool key --window "$dialog" Tab Tab Return
e2e_wait_gone "$dialog"
xdotool key --window "$roster" alt+F4
e2e_wait_exit 30
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the second start changed the file: $(od -c "$E2E_DATA")"
