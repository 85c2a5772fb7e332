#!/usr/bin/env bash
# Pelnor with Orca for a German user (LC_ALL=de_DE.UTF-8, LANGUAGE=de), by
# the keyboard alone: the reminder names who is due and its buttons in
# German, and says in German whose contact "Erledigt" recorded and who is
# still due; the roster window names its current row, and the person
# dialog each field as Tab reaches it, in German.
# Usage: orca-german.sh PELNOR
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1"
locale -a | grep -qix 'de_DE.utf8' || e2e_fail "no de_DE.UTF-8 locale (scripts/test makes it)"
export LC_ALL=de_DE.UTF-8 LANGUAGE=de
# shellcheck source=tests/e2e/orca-harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/orca-harness.sh"
orca_start

e2e_block 'Ann Lee' 10 46300.5 >"$E2E_DATA"
e2e_block 'Bob Stone' 10 46320.5 >>"$E2E_DATA"
skip="$(spoken | wc -l)"
e2e_run -m
e2e_window '^Quorvane$' >/dev/null
opening="$(hear 'Schließen')"
e2e_log "opening: $(tr '\n' '|' <<<"$opening")"
contains "$opening" 'In Kontakt bleiben mit' 'Ann Lee' 'Bob Stone' 'Schließen' \
    || e2e_fail "the reminder did not open in German, naming both who are due: $opening"

after Tab 'Starten' >/dev/null
after Tab 'Erledigt: Ann Lee' >/dev/null
said="$(after space 'Kontakt mit Ann Lee eingetragen')"
e2e_log "after Erledigt: $(tr '\n' '|' <<<"$said")"
contains "$(tail -n1 <<<"$said")" 'Kontakt mit Ann Lee eingetragen.' 'Noch' 'fällig: Bob Stone' \
    || e2e_fail "after Erledigt Orca did not say in German who is still due: $said"
# Enter reaches "Schließen", which saves.
xdotool key Return
e2e_wait_exit 30
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "exit status $E2E_STATUS; output: $(cat "$E2E_WORK/pelnor.log")"

skip="$(spoken | wc -l)"
# shellcheck disable=SC2119 # normal mode: no arguments
e2e_run
e2e_window '^Quorvane$' >/dev/null
opened="$(hear 'Zeile 1 von 2')"
e2e_log "roster: $(tr '\n' '|' <<<"$opened")"
contains "$opened" 'Bob Stone, Zeile 1 von 2' || e2e_fail "the roster window did not name its current row in German: $opened"
after F2 'Person bearbeiten' >/dev/null
walk=""
for reached in 'Intervall in Tagen' 'Letzter Kontakt' 'Erinnern ab' 'Geburtstag' 'Notiz' 'OK' 'Abbrechen'; do
    walk+="$(after Tab "$reached" | tr '\n' '|')"
done
e2e_log "dialog: $walk"
