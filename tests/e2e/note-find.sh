#!/usr/bin/env bash
# A note typed with the keyboard alone into a person found by three letters:
# Ctrl+F, "sto", Enter to the narrowed table, F2 for the person dialog, Tab
# to the note, two lines, Tab and Enter for "Ok", then the window closed.
# The note is then in that person's block alone, and a new start finds it
# in the person dialog.
# Usage: note-find.sh PELNOR
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1"
e2e_require xclip xclip
e2e_start_wm

e2e_note_roster 400 >"$E2E_DATA"
# shellcheck disable=SC2119 # normal mode: no arguments
e2e_run
roster="$(e2e_window '^Quorvane$')"
e2e_type_note "$(e2e_find_and_open "$roster")"
xdotool key ctrl+alt+Escape
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
e2e_note_roster 400 noted >"$E2E_WORK/expected"
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the note is not in Zoë's block alone: $(od -c "$E2E_DATA")"

# Started again: the dialog shows the note as typed (copied from the field).
# shellcheck disable=SC2119
e2e_run
roster="$(e2e_window '^Quorvane$')"
dialog="$(e2e_find_and_open "$roster")"
xdotool key Tab Tab Tab Tab ctrl+a ctrl+c
deadline=$((SECONDS + 10))
until [ "$(xclip -o -selection clipboard 2>/dev/null)" = $'call back\nabout the trip' ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the note field holds: $(xclip -o -selection clipboard 2>&1)"
    sleep 0.1
done
# On to "Cancel": the dialog has no key of its own for it.
xdotool key Tab Tab Return
e2e_wait_gone "$dialog"
xdotool key ctrl+alt+Escape
e2e_wait_exit 30
cmp -s "$E2E_DATA" "$E2E_WORK/expected" || e2e_fail "the second start changed the file: $(od -c "$E2E_DATA")"
