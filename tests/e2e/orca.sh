#!/usr/bin/env bash
# The reminder as the Orca screen reader speaks it, driven by the keyboard
# alone: as the window opens Orca names everyone who is due, with a note
# where one was kept, and after Space on the first "Done" it says whose
# contact was recorded and who is still due; Enter then presses "Close",
# which saves the contact. The roster window then: the current person named
# as it opens, after the person dialog and after a new sort order, each
# field named as Tab reaches it, the count of persons found as a name is
# typed into the find field, and the summary of an import. What Orca says is
# read from its debug log; speech goes to speech-dispatcher's dummy module
# (orca-harness.sh).
# Usage: orca.sh PELNOR
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1"
# shellcheck source=tests/e2e/orca-harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/orca-harness.sh"
orca_start

printf 'Name Ann Lee\r\nContactInterval 10\r\nLastContact 46300.5\r\nNote Ask about the trip\\nand the new job\r\n\r\n' >"$E2E_DATA"
e2e_block 'Bob Stone' 10 46320.5 >>"$E2E_DATA"
skip="$(spoken | wc -l)"
e2e_run -m
e2e_window '^Quorvane$' >/dev/null

opening="$(hear 'Close push button')"
e2e_log "opening: $(tr '\n' '|' <<<"$opening")"
contains "$opening" 'Ann Lee' 'note: Ask about the trip and the new job' 'Bob Stone' 'Close push button' \
    || e2e_fail "the reminder opened without naming both who are due, and Ann Lee's note: $opening"
# The heading once; each date once, in full, with its person.
[ "$(grep -o 'Keep in touch with' <<<"$opening" | wc -l)" -eq 1 ] \
    || e2e_fail "the heading is not said once: $opening"
[[ "$opening" != *'Last contacted:'* ]] || e2e_fail "a date is said apart from its person: $opening"

# Close, Run, then the first "Done".
after Tab 'Run push button' >/dev/null
after Tab 'Done: Ann Lee' >/dev/null
said="$(after space 'Ann Lee recorded')"
e2e_log "after Done: $(tr '\n' '|' <<<"$said")"
# The announcement itself, not the window read again around it.
announced="$(tail -n1 <<<"$said")"
contains "$announced" 'Ann Lee recorded' 'Bob Stone' \
    || e2e_fail "after Done Orca did not say who is still due: $announced"

# tab_to NAME: Tab on until Orca names the button NAME.
tab_to() {
    local i said=""
    for i in 1 2 3 4 5 6 7; do
        said="$(after Tab 'push button')"
        grep -qF -- "$1" <<<"$said" && return 0
    done
    e2e_fail "Tab did not reach $1; last heard: $said"
}

# "Later" for Bob: until when, and that nobody else is due; then Undo,
# reached by Tab: what was undone, and that he is due again.
tab_to 'Later: Bob Stone'
said="$(after space 'is reminded again from')"
e2e_log "after Later: $(tr '\n' '|' <<<"$said")"
contains "$(tail -n1 <<<"$said")" 'Bob Stone is reminded again from December 16, 2026' 'Nobody else is due' \
    || e2e_fail "after Later Orca did not say until when: $said"
tab_to 'Undo: Bob Stone'
said="$(after space 'due again')"
e2e_log "after Undo: $(tr '\n' '|' <<<"$said")"
contains "$(tail -n1 <<<"$said")" 'Later for Bob Stone undone' 'due again' \
    || e2e_fail "after Undo Orca did not say what was undone: $said"

# The focus stayed where Enter reaches "Close", which saves.
xdotool key Return
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"
e2e_contact_now 3 >/dev/null

# The roster window (Bob Stone due, then Ann Lee): Orca names the current
# person as it opens, again after the person dialog, and after a new sort
# order; the first Tab from the table into the empty Name field is heard.
skip="$(spoken | wc -l)"
# shellcheck disable=SC2119 # normal mode: no arguments
e2e_run
e2e_window '^Quorvane$' >/dev/null
opened="$(hear 'row 1 of 2')"
e2e_log "roster: $(tr '\n' '|' <<<"$opened")"
contains "$opened" 'Bob Stone, row 1 of 2' || e2e_fail "the roster window opened without naming its current row: $opened"

after F2 'Edit Person dialog.*Name text|Name text' >/dev/null
# On to "Cancel" (Esc closes nothing here): each field is named as it is
# reached, and nothing is said of the text deselected in the field left.
walk=""
for reached in 'Interval in days text' 'Last contact text' 'Remind from text' 'Birthday text' 'Note text' 'Ok push button' 'Cancel push button'; do
    walk+="$(after Tab "$reached" | tr '\n' '|')"
done
e2e_log "dialog: $walk"
[[ "$walk" != *unselected* ]] || e2e_fail "Orca spoke of the text left behind: $walk"
back="$(after space 'row 1 of 2')"
contains "$back" 'Bob Stone, row 1 of 2' || e2e_fail "back from the dialog Orca did not name the current row: $back"

named="$(after Tab 'Name text')"
e2e_log "Tab: $(tr '\n' '|' <<<"$named")"

after Tab 'by next contact date' >/dev/null
sorted="$(after Up 'row 1 of 2')"
e2e_log "by name: $(tr '\n' '|' <<<"$sorted")"
contains "$sorted" 'by Name' 'Ann Lee (note), row 1 of 2' || e2e_fail "sorted by name, Orca did not name the current row: $sorted"

# A person added with the keyboard alone: back to the Name field, the name
# typed, Enter for "Add"; in the person dialog a date that is no date, and
# Enter for "Ok": the error box says the form a date takes, and its Enter
# leads back to the roster window.
after shift+Tab 'Name text' >/dev/null
xdotool type --delay 50 Cid
hear '^d *$' >/dev/null
added="$(after Return 'Name text')"
contains "$added" 'Edit Person dialog' || e2e_fail "Enter in the Name field did not open the person dialog: $added"
after Tab Tab 'Last contact text' >/dev/null
xdotool type --delay 50 13/45/26
hear '^6 *$' >/dev/null
error="$(after Return 'OK push button')"
e2e_log "bad date: $(tr '\n' '|' <<<"$error")"
contains "$error" "'13/45/26' is not a valid date" 'month, day and year as 12/15/2026' \
    || e2e_fail "the error box did not say what form a date takes: $error"
# Three rows now; the table's current row is still the first.
added="$(after Return 'row [0-9] of 3')"
e2e_log "added: $(tr '\n' '|' <<<"$added")"
contains "$added" 'Name text' 'Ann Lee (note), row 1 of 3' || e2e_fail "back from adding Cid Orca did not say where the user is: $added"

# "Messages" opens the reminder (Bob Stone is still due); his "Done" says
# nobody else is, Enter closes it, and the roster window names its current
# row again.
after Tab Tab 'Messages push button' >/dev/null
reminder="$(after space 'Close push button')"
contains "$reminder" 'Bob Stone, last contacted' || e2e_fail "the reminder opened from the roster window did not name Bob Stone: $reminder"
after Tab 'Done: Bob Stone' >/dev/null
after space 'Contact with Bob Stone recorded. Nobody else is due; Enter closes.' >/dev/null
back="$(after Return 'row [0-9] of 3')"
e2e_log "after the reminder: $(tr '\n' '|' <<<"$back")"
contains "$back" 'Ann Lee (note), row 1 of 3' || e2e_fail "back from the reminder Orca did not name the current row: $back"

# Find: Ctrl+F from the table, three letters, and the count is said once
# typing pauses; Esc gives back the whole table and says so.
after ctrl+f 'Find text' >/dev/null
skip="$(spoken | wc -l)"
xdotool type --delay 50 sto
found="$(hear '1 of 3')"
e2e_log "find: $(tr '\n' '|' <<<"$found")"
cleared="$(after Escape 'All 3 shown')"
e2e_log "find cleared: $(tr '\n' '|' <<<"$cleared")"

# Import: Tab from Find to "Import", Space, the path typed into the file
# dialog, Enter. A file that is no address book: its error, two lines, is
# read whole. Then an address book: the dialog that lists its new persons
# opens with its summary, names each as the arrows reach it with its check
# box's state, Space unchecks, Tab names the buttons and the interval with
# how the first reminders are spread, and Esc cancels.
printf 'no\0contacts' >"$E2E_WORK/broken.vcf"
after Tab 'Import push button' >/dev/null
after space 'Import dialog|File name' >/dev/null
skip="$(spoken | wc -l)"
xdotool type --delay 20 "$E2E_WORK/broken.vcf"
error="$(after Return 'OK push button')"
e2e_log "import error: $(tr '\n' '|' <<<"$error")"
contains "$error" 'Cannot import' 'not an address book' || e2e_fail "Orca did not read the import's error: $error"
box="$(e2e_window '^pelnor$')"
xdotool key Return
e2e_wait_gone "$box"
e2e_address_book >"$E2E_WORK/phone.vcf"
after space 'Import dialog|File name' >/dev/null
skip="$(spoken | wc -l)"
xdotool type --delay 20 "$E2E_WORK/phone.vcf"
opened="$(after Return 'Zoë Stone, checked')"
e2e_log "import dialog: $(tr '\n' '|' <<<"$opened")"
contains "$opened" 'Choose whom to add dialog' '2 new persons' '2 of 2 new persons chosen' 'Zoë Stone, checked' \
    || e2e_fail "Orca did not read the import dialog and its first name: $opened"
said="$(after space 'Zoë Stone, not checked')"
contains "$(tail -n1 <<<"$said")" 'Zoë Stone, not checked; 1 of 2 new persons chosen' \
    || e2e_fail "Space did not say what it changed: $said"
after Down 'Bob checked' >/dev/null
after Up 'Zoë Stone, not checked' >/dev/null
after Tab 'Choose all push button' >/dev/null
after Tab 'Choose none push button' >/dev/null
said="$(after Tab 'falls due')"
e2e_log "interval: $(tr '\n' '|' <<<"$said")"
contains "$said" 'Interval in days 25 spin button' 'The first reminder falls due in 25 days.' \
    || e2e_fail "Orca did not read the interval with how the first reminders fall: $said"
xdotool key Escape
