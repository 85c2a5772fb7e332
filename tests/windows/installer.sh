#!/usr/bin/env bash
# The per-user installer, pelnor-<version>-setup.exe, under Wine, each case
# in a Wine session of its own. CASE:
#   silent   "setup.exe /S", as a deployment runs it: the zip's files, byte
#            for byte, in %LOCALAPPDATA%\Programs\Pelnor; the Start menu's
#            shortcut and the Startup folder's (pelnor.exe -m); the daily
#            task as Wine's schtasks keeps it; the uninstall entry. Installed
#            again over a data file, which stays byte for byte; uninstalled
#            with the entry's QuietUninstallString: all gone, task and entry
#            too, but the data file.
#   by-hand  into a folder whose name the task's XML must escape
#            (C:\Tom&Jerry's\Pelnor, through /D), with a stand-in for
#            schtasks.exe, since Wine's own keeps neither triggers nor
#            actions: the task as the installer hands it over. Installed
#            again by hand, into the same folder, with both reminders
#            unticked, which removes them, and the data file's folder left
#            as offered, the program's; uninstalled by hand over a data
#            file: the last message names the file's place.
#   data-folder  installed again with /DATAFOLDER=C:\Sync\Pelnor over a
#            data file beside the program: the file moves there, pelnor.ini
#            names the folder, and the installed program's alert start reads
#            and saves the file there, making nothing beside itself.
#            Uninstalled: the setting goes with the program, the data file
#            stays where it is.
#   german   by hand as a German user (LANG=de_DE.UTF-8, from which Wine
#            takes the user's language): MUI's pages and the installer's
#            own texts in German.
# Usage: installer.sh ZIP SETUP PREFIX_TEMPLATE HELPERS CASE
# HELPERS is the folder of the test programs shortcut-info.exe,
# window-text.exe and schtasks-stand-in.exe.
# shellcheck source=tests/windows/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
setup="$2" helpers="$4" case_name="$5"
[ -f "$setup" ] || e2e_fail "no installer at $setup (scripts/windows makes it)"
wine_init "$1" "$3"
e2e_require xmllint libxml2-utils
# Wine would mirror each shortcut made in the Start menu into this
# machine's own menus.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

version="$(basename "$setup")"
version="${version#pelnor-}"
version="${version%-setup.exe}"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelnor'
tasks="$WINEPREFIX/drive_c/windows/system32/tasks"

# windows_variable NAME: the Windows environment variable NAME.
windows_variable() {
    local value
    value="$(wine cmd /c echo "%$1%")"
    printf '%s\n' "${value%$'\r'}"
}

unix_path() {
    winepath -u "$1" 2>/dev/null
}

# The user's Start menu and Startup folder (Wine spells it "StartUp").
programs="$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs"
start_menu_link="$(unix_path "$programs")/Pelnor.lnk"
startup_link="$(unix_path "$programs\\Startup")/Pelnor.lnk"

install_silently() {
    local status=0
    timeout 120 wine "$setup" /S "$@" >"$E2E_WORK/setup.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || e2e_fail "setup.exe /S $* ended with $status: $(cat "$E2E_WORK/setup.log")"
}

# start_by_hand PROGRAM: starts the Windows program PROGRAM with its windows
# shown; sets E2E_PID.
start_by_hand() {
    wine "$1" >"$E2E_WORK/pelnor.log" 2>&1 &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}

# window_text TITLE: the texts inside the window TITLE, one a line.
window_text() {
    wine "$helpers/window-text.exe" "$1" 2>&1
}

# wait_for_text TITLE TEXT: waits until the window TITLE holds the line TEXT.
wait_for_text() {
    local deadline=$((SECONDS + 60))
    until window_text "$1" | grep -qxF "$2"; do
        [ $SECONDS -lt $deadline ] || e2e_fail "no \"$2\" in the window \"$1\": $(window_text "$1")"
        sleep 0.2
    done
}

# expect_shortcut LINK TARGET ARGUMENTS: the shortcut LINK (a Unix path)
# starts TARGET with ARGUMENTS, in TARGET's folder.
expect_shortcut() {
    local link="$1" target="$2" arguments="$3" info
    [ -f "$link" ] || e2e_fail "no shortcut $link"
    info="$(wine "$helpers/shortcut-info.exe" "$(winepath -w "$link")")" \
        || e2e_fail "shortcut-info could not read $link: $info"
    [ "$info" = "$(printf '%s\n%s\n%s' "$target" "$arguments" "${target%\\*}")" ] \
        || e2e_fail "$link holds target, arguments, folder: $(printf '\n%s' "$info")"
}

# xml_text FILE PATH: the text of the element PATH (/Task/...) names in the
# task FILE, whatever its namespace.
xml_text() {
    local xpath value
    # Each step "/Name" as '/*[local-name()="Name"]' (a back reference).
    # shellcheck disable=SC2001
    xpath="$(sed 's#/\([A-Za-z]*\)#/*[local-name()="\1"]#g' <<<"$2")"
    value="$(xmllint --xpath "string($xpath)" "$1" 2>&1)" || e2e_fail "$1 is not a task's XML: $value"
    printf '%s\n' "$value"
}

# expect_xml FILE PATH VALUE: that text is VALUE.
expect_xml() {
    local value
    value="$(xml_text "$1" "$2")"
    [ "$value" = "$3" ] || e2e_fail "$2 in $1 is \"$value\", not \"$3\""
}

# wait_until SECONDS COMMAND...: waits until COMMAND succeeds; fails after
# SECONDS.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
}

# only_data_file DIR: DIR holds the data file and nothing else.
only_data_file() {
    [ "$(cd "$1" && find . -mindepth 1 | sort)" = "./pelnor.txt" ]
}

# user_sid: the Windows user's security identifier, the key of the user's
# folder in the profile list.
user_sid() {
    local profile
    profile="$(windows_variable USERPROFILE)"
    # Through the environment: awk -v would read the backslashes as escapes.
    wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\ProfileList' /s | tr -d '\r' \
        | LINE="    ProfileImagePath    REG_SZ    $profile" \
            awk '/^HKEY/ { key = $0 } $0 == ENVIRON["LINE"] { sub(/.*\\/, "", key); print key }'
}

no_uninstall_entry() {
    ! wine reg query "$uninstall_key" >/dev/null 2>&1
}

case "$case_name" in
silent)
    dir_win="$(windows_variable LOCALAPPDATA)\\Programs\\Pelnor"
    install_silently
    dir="$(unix_path "$dir_win")"
    [ -d "$dir" ] || e2e_fail "nothing installed in $dir_win"
    # The zip's folder, byte for byte, and the uninstaller.
    [ -f "$dir/uninstall.exe" ] || e2e_fail "no uninstall.exe in $dir_win"
    differences="$(diff -r -x uninstall.exe "$E2E_APP" "$dir")" \
        || e2e_fail "the installed files are not the zip's: $differences"

    expect_shortcut "$start_menu_link" "$dir_win\\pelnor.exe" ""
    expect_shortcut "$startup_link" "$dir_win\\pelnor.exe" -m
    # Wine's schtasks took the task; it keeps only its settings.
    [ -f "$tasks/Pelnor" ] || e2e_fail "no task Pelnor registered: $(ls "$tasks")"
    expect_xml "$tasks/Pelnor" '/Task/Settings/StartWhenAvailable' true

    kilobytes="$(find "$dir" -type f ! -name uninstall.exe -printf '%s\n' | awk '{ s += $1 } END { print int((s + 1023) / 1024) }')"
    entry="$(wine reg query "$uninstall_key" | tr -d '\r')" || e2e_fail "no uninstall entry $uninstall_key"
    while IFS='|' read -r name type value; do
        grep -qxF "    $name    $type    $value" <<<"$entry" \
            || e2e_fail "the uninstall entry has no $name $type $value: $entry"
    done <<EOF
DisplayName|REG_SZ|Pelnor
DisplayVersion|REG_SZ|$version
Publisher|REG_SZ|Pelnor
InstallLocation|REG_SZ|$dir_win
UninstallString|REG_SZ|"$dir_win\\uninstall.exe"
QuietUninstallString|REG_SZ|"$dir_win\\uninstall.exe" /S
DisplayIcon|REG_SZ|$dir_win\\pelnor.exe
NoModify|REG_DWORD|0x1
NoRepair|REG_DWORD|0x1
EstimatedSize|REG_DWORD|$(printf '0x%x' "$kilobytes")
EOF

    # Installed again over the user's data.
    { e2e_block 'Ann Lee' 10 46300.5; e2e_block 'Zoë' 7 46371.25; } >"$dir/pelnor.txt"
    cp "$dir/pelnor.txt" "$E2E_WORK/data-before"
    install_silently
    cmp -s "$dir/pelnor.txt" "$E2E_WORK/data-before" || e2e_fail "installing again changed pelnor.txt"
    differences="$(diff -r -x uninstall.exe -x pelnor.txt "$E2E_APP" "$dir")" \
        || e2e_fail "the files installed again are not the zip's: $differences"

    # The uninstaller copies itself away and returns at once. The entry is
    # the last thing it removes before the folder, which it leaves where it
    # is not empty.
    wine "$dir_win\\uninstall.exe" /S >"$E2E_WORK/uninstall.log" 2>&1 \
        || e2e_fail "uninstall.exe /S failed: $(cat "$E2E_WORK/uninstall.log")"
    wait_until 60 no_uninstall_entry || e2e_fail "the uninstall entry is left after 60 s"
    [ -f "$dir/pelnor.txt" ] || e2e_fail "uninstalling removed pelnor.txt"
    cmp -s "$dir/pelnor.txt" "$E2E_WORK/data-before" || e2e_fail "uninstalling changed pelnor.txt"
    only_data_file "$dir" || e2e_fail "uninstalling left $(cd "$dir" && find . -mindepth 1)"
    for gone in "$start_menu_link" "$startup_link" "$tasks/Pelnor"; do
        [ ! -e "$gone" ] || e2e_fail "$gone is left after uninstalling"
    done
    ;;
by-hand)
    # Wine runs the stand-in only when told to prefer a native schtasks.exe.
    system32="$WINEPREFIX/drive_c/windows/system32"
    cp "$helpers/schtasks-stand-in.exe" "$system32/schtasks.exe"
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;schtasks.exe=n"
    calls="$system32/schtasks-calls.txt"
    dir_win="C:\\Tom&Jerry's\\Pelnor"
    dir="$WINEPREFIX/drive_c/Tom&Jerry's/Pelnor"

    # The next 10:00 on Wine's clock (local time is UTC here), as before
    # and after the install: either, where it passed 10:00 or midnight.
    next_ten() {
        if [ "$(date +%H)" -lt 10 ]; then date +%F; else date -d tomorrow +%F; fi
    }
    first_day="$(next_ten)"
    install_silently "/D=$dir_win"
    last_day="$(next_ten)"
    [ -f "$dir/pelnor.exe" ] || e2e_fail "nothing installed in $dir_win: $(ls "$WINEPREFIX/drive_c")"
    expect_shortcut "$startup_link" "$dir_win\\pelnor.exe" -m

    [ "$(cut -f1-4,6 "$calls")" = "$(printf '/Create\t/TN\tPelnor\t/XML\t/F')" ] \
        || e2e_fail "schtasks was called otherwise: $(cat "$calls")"
    task="$system32/schtasks-task.xml"
    start="$(xml_text "$task" /Task/Triggers/CalendarTrigger/StartBoundary)"
    [ "$start" = "${first_day}T10:00:00" ] || [ "$start" = "${last_day}T10:00:00" ] \
        || e2e_fail "the task starts at $start, not at the next 10:00 (${first_day}T10:00:00)"
    while IFS='|' read -r path value; do
        expect_xml "$task" "$path" "$value"
    done <<EOF
/Task/Triggers/CalendarTrigger/ScheduleByDay/DaysInterval|1
/Task/Triggers/CalendarTrigger/Enabled|true
/Task/Settings/StartWhenAvailable|true
/Task/Principals/Principal/UserId|$(user_sid)
/Task/Principals/Principal/LogonType|InteractiveToken
/Task/Principals/Principal/RunLevel|LeastPrivilege
/Task/Actions/Exec/Command|$dir_win\\pelnor.exe
/Task/Actions/Exec/Arguments|-m
/Task/Actions/Exec/WorkingDirectory|$dir_win
EOF

    # Again by hand, both reminders unticked: the setup finds the folder of
    # the first install by itself.
    start_by_hand "$setup"
    e2e_window '^Pelnor Setup $' 60 >/dev/null
    wait_for_text 'Pelnor Setup ' 'Select components to install:'
    # The list of reminders has the keyboard, on its first: unticks
    # "Reminder at logon" and "Daily reminder at 10:00", then "Next".
    # (Wine under a bare X server takes no clicks in it.)
    xdotool key space Down space Return
    # The data file's folder: the program's, as it was; "Install".
    wait_for_text 'Pelnor Setup ' 'Folder of pelnor.txt'
    window_text 'Pelnor Setup ' | grep -qxF "$dir_win" \
        || e2e_fail "the data folder offered is not $dir_win: $(window_text 'Pelnor Setup ')"
    xdotool key Return
    wait_for_text 'Pelnor Setup ' 'Installation Complete'
    xdotool key Return
    e2e_wait_exit 30
    [ ! -e "$startup_link" ] || e2e_fail "the unticked logon reminder is left in the Startup folder"
    [ "$(tail -n1 "$calls")" = "$(printf '/Delete\t/TN\tPelnor\t/F')" ] \
        || e2e_fail "the unticked daily reminder was not removed: $(cat "$calls")"
    [ "$(grep -c '^/Create' "$calls")" -eq 1 ] || e2e_fail "the unticked daily reminder was registered: $(cat "$calls")"
    expect_shortcut "$start_menu_link" "$dir_win\\pelnor.exe" ""

    # Uninstalled by hand over a data file.
    e2e_block 'Ann Lee' 10 46300.5 >"$dir/pelnor.txt"
    cp "$dir/pelnor.txt" "$E2E_WORK/data-before"
    : >"$calls"
    start_by_hand "$dir_win\\uninstall.exe"
    e2e_window '^Pelnor Uninstall $' 60 >/dev/null
    # "Uninstall" on the page that asks.
    xdotool key Return
    e2e_window '^Pelnor Uninstall$' 60 >/dev/null
    message="$(window_text 'Pelnor Uninstall')"
    grep -qxF "$dir_win\\pelnor.txt" <<<"$message" \
        || e2e_fail "the last message does not name $dir_win\\pelnor.txt: $message"
    xdotool key Return
    wait_for_text 'Pelnor Uninstall ' 'Uninstallation Complete'
    xdotool key Return
    [ -f "$dir/pelnor.txt" ] || e2e_fail "uninstalling removed pelnor.txt"
    cmp -s "$dir/pelnor.txt" "$E2E_WORK/data-before" || e2e_fail "uninstalling changed pelnor.txt"
    only_data_file "$dir" || e2e_fail "uninstalling left $(cd "$dir" && find . -mindepth 1)"
    [ "$(cat "$calls")" = "$(printf '/Delete\t/TN\tPelnor\t/F')" ] \
        || e2e_fail "the uninstaller called schtasks otherwise: $(cat "$calls")"
    no_uninstall_entry || e2e_fail "the uninstall entry is left"
    [ ! -e "$start_menu_link" ] || e2e_fail "the Start menu's shortcut is left"
    ;;
data-folder)
    dir_win="$(windows_variable LOCALAPPDATA)\\Programs\\Pelnor"
    install_silently
    dir="$(unix_path "$dir_win")"
    sync="$WINEPREFIX/drive_c/Sync/Pelnor"
    # Nobody due, so that the alert start below ends unseen.
    e2e_block 'Zoë' 7 "$(wine_now)" >"$dir/pelnor.txt"
    cp "$dir/pelnor.txt" "$E2E_WORK/data-before"
    install_silently '/DATAFOLDER=C:\Sync\Pelnor'
    [ ! -e "$dir/pelnor.txt" ] || e2e_fail "pelnor.txt stayed beside the program"
    cmp -s "$sync/pelnor.txt" "$E2E_WORK/data-before" || e2e_fail "pelnor.txt did not move to C:\Sync\Pelnor"
    ini="$(iconv -f UTF-16 -t UTF-8 "$dir/pelnor.ini" | tr -d '\r')" || e2e_fail "no UTF-16 pelnor.ini"
    grep -qxF 'DataFolder=C:\Sync\Pelnor' <<<"$ini" || e2e_fail "pelnor.ini does not name the folder: $ini"

    # Without the setting, this start would find no file and make one beside itself.
    touch -d '2020-01-01' "$sync/pelnor.txt"
    status=0
    (cd "$dir" && timeout 120 wine "$dir_win\\pelnor.exe" -m >"$E2E_WORK/pelnor.log" 2>&1) || status=$?
    [ "$status" -eq 0 ] || e2e_fail "the alert start ended with $status: $(cat "$E2E_WORK/pelnor.log")"
    [ ! -e "$dir/pelnor.txt" ] || e2e_fail "the program made pelnor.txt beside itself"
    [ "$(find "$sync/pelnor.txt" -newermt '2021-01-01')" ] || e2e_fail "the program did not save C:\Sync\Pelnor\pelnor.txt"
    cmp -s "$sync/pelnor.txt" "$E2E_WORK/data-before" || e2e_fail "the program changed pelnor.txt"

    # Uninstalled: the setting goes with the program, the data file stays.
    wine "$dir_win\\uninstall.exe" /S >"$E2E_WORK/uninstall.log" 2>&1 \
        || e2e_fail "uninstall.exe /S failed: $(cat "$E2E_WORK/uninstall.log")"
    wait_until 60 no_uninstall_entry || e2e_fail "the uninstall entry is left after 60 s"
    wait_until 30 test ! -e "$dir" || e2e_fail "uninstalling left $(cd "$dir" && find . -mindepth 1)"
    cmp -s "$sync/pelnor.txt" "$E2E_WORK/data-before" || e2e_fail "uninstalling changed C:\Sync\Pelnor\pelnor.txt"
    ;;
german)
    locale -a | grep -qix 'de_DE.utf8' || e2e_fail "no de_DE.UTF-8 locale (scripts/test --windows makes it)"
    export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
    dir="$(unix_path "$(windows_variable LOCALAPPDATA)\\Programs\\Pelnor")"
    title='Installation von Pelnor '
    start_by_hand "$setup"
    e2e_window "^$title\$" 60 >/dev/null
    wait_for_text "$title" 'Pelnor wird nur für Sie installiert, mit einem Eintrag im Startmenü. Es kann Sie von selbst erinnern: Wählen Sie, wann.'
    wait_for_text "$title" '&Weiter >'
    xdotool key Return
    wait_for_text "$title" 'Wo Pelnor Ihre Liste aufbewahrt'
    wait_for_text "$title" 'Ordner von pelnor.txt'
    wait_for_text "$title" '&Installieren'
    xdotool key Return
    wait_until 120 test -f "$dir/uninstall.exe" || e2e_fail "nothing installed in $dir"
    wait_for_text "$title" 'Die Installation ist vollständig'
    xdotool key Return
    e2e_wait_exit 30
    ;;
*)
    e2e_fail "unknown case $case_name"
    ;;
esac
e2e_log "installer: $case_name passed"
