#!/usr/bin/env bash
# scripts/install in a throwaway home, with the program already built: the
# files land where the README says, the installed program runs from its
# folder (the quiet alert check, and a start that loads its windows), a
# second install changes nothing, and --uninstall removes it all but the data
# file. systemctl is a stand-in that logs its calls: with a user manager
# (CASE daily) the daily timer is installed and enabled; without one
# (no-user-manager) the install says so in one line and adds no units.
# Usage: install.sh PELNOR CASE
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_init "$1" --no-display
case_name="$2"
build="$(cd "$(dirname "$1")" && pwd)"
install="$(dirname "${BASH_SOURCE[0]}")/../../scripts/install"

export HOME="$E2E_WORK/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME DISPLAY
mkdir -p "$HOME" "$E2E_WORK/bin"
cat >"$E2E_WORK/bin/systemctl" <<'STUB'
#!/bin/sh
echo "$*" >>"$SYSTEMCTL_LOG"
case "$*" in
    "--user show-environment") [ -n "$USER_MANAGER" ] ;;
esac
STUB
chmod +x "$E2E_WORK/bin/systemctl"
export PATH="$E2E_WORK/bin:$PATH" SYSTEMCTL_LOG="$E2E_WORK/systemctl.log"
USER_MANAGER=""
[ "$case_name" = daily ] && USER_MANAGER=yes
export USER_MANAGER

lib="$HOME/.local/lib/pelnor"
units="$HOME/.config/systemd/user"
files=("$lib/pelnor" "$lib/libpelnor-gui.so" "$HOME/.local/bin/pelnor"
       "$HOME/.local/share/applications/pelnor.desktop"
       "$HOME/.local/share/icons/hicolor/scalable/apps/pelnor.svg"
       "$HOME/.config/autostart/pelnor-alert.desktop")
[ "$case_name" = daily ] && files+=("$units/pelnor-daily.timer" "$units/pelnor-daily.service")

"$install" --from "$build" --autostart --daily 09:30 >"$E2E_WORK/install.log" 2>&1 \
    || e2e_fail "the install failed: $(cat "$E2E_WORK/install.log")"
for file in "${files[@]}"; do
    [ -e "$file" ] || e2e_fail "not installed: $file; the install said: $(cat "$E2E_WORK/install.log")"
done
[ "$(readlink "$HOME/.local/bin/pelnor")" = "$lib/pelnor" ] || e2e_fail "the link does not lead to the program"
grep -qx 'Exec="'"$lib"'/pelnor" -m' "$HOME/.config/autostart/pelnor-alert.desktop" \
    || e2e_fail "the logon entry does not run the program in alert mode"
case "$case_name" in
daily)
    grep -qx 'OnCalendar=\*-\*-\* 09:30:00' "$units/pelnor-daily.timer" || e2e_fail "the timer does not fire at 09:30"
    grep -qx 'ExecStart="'"$lib"'/pelnor" -m' "$units/pelnor-daily.service" \
        || e2e_fail "the service does not run the installed program"
    grep -qx -- '--user enable --now pelnor-daily.timer' "$SYSTEMCTL_LOG" || e2e_fail "the timer was not enabled"
    ;;
no-user-manager)
    [ ! -e "$units" ] || e2e_fail "units were installed with no user manager to run them"
    [ "$(grep -c 'no systemd user manager' "$E2E_WORK/install.log")" -eq 1 ] \
        || e2e_fail "the install did not say once why there is no daily reminder: $(cat "$E2E_WORK/install.log")"
    ;;
*) e2e_fail "unknown case $case_name" ;;
esac

# The installed program, started through its link: nobody due ends quietly
# with the file rewritten; a start that needs its windows loads them from
# the program's folder (and here finds no display plugin "nosuch").
printf 'Name Bob\r\nContactInterval 400\r\nLastContact 46300.50\r\n\r\n' >"$lib/pelnor.txt"
env -u QT_QPA_PLATFORM "$HOME/.local/bin/pelnor" -m >"$E2E_WORK/run.log" 2>&1 \
    || e2e_fail "the installed program's alert check failed: $(cat "$E2E_WORK/run.log")"
e2e_block Bob 400 46300.5 >"$E2E_WORK/expected"
cmp -s "$lib/pelnor.txt" "$E2E_WORK/expected" || e2e_fail "the installed program did not rewrite its data file"
status=0
QT_QPA_PLATFORM=nosuch "$HOME/.local/bin/pelnor" >"$E2E_WORK/run.log" 2>&1 || status=$?
[ "$status" -eq 2 ] && grep -q 'platform plugin "nosuch"' "$E2E_WORK/run.log" \
    || e2e_fail "the installed program did not load its windows (status $status): $(cat "$E2E_WORK/run.log")"

# Installing again changes nothing.
find "$HOME" -newer "$lib/pelnor.txt" -print >"$E2E_WORK/changed-before"
sleep 1  # modification times in whole seconds on some file systems
"$install" --from "$build" --autostart --daily 09:30 >"$E2E_WORK/install2.log" 2>&1 \
    || e2e_fail "the second install failed: $(cat "$E2E_WORK/install2.log")"
grep -q 'installed ' "$E2E_WORK/install2.log" && e2e_fail "the second install wrote files: $(cat "$E2E_WORK/install2.log")"
find "$HOME" -newer "$lib/pelnor.txt" -print >"$E2E_WORK/changed-after"
cmp -s "$E2E_WORK/changed-before" "$E2E_WORK/changed-after" \
    || e2e_fail "the second install changed: $(diff "$E2E_WORK/changed-before" "$E2E_WORK/changed-after")"

"$install" --uninstall >"$E2E_WORK/uninstall.log" 2>&1 || e2e_fail "the uninstall failed: $(cat "$E2E_WORK/uninstall.log")"
for file in "${files[@]}"; do
    [ ! -e "$file" ] && [ ! -L "$file" ] || e2e_fail "not removed: $file"
done
cmp -s "$lib/pelnor.txt" "$E2E_WORK/expected" || e2e_fail "the uninstall did not leave the data file as it was"
if [ "$case_name" = daily ]; then
    grep -qx -- '--user disable --now pelnor-daily.timer' "$SYSTEMCTL_LOG" || e2e_fail "the timer was not disabled"
fi
