; Pelnor's installer for 64-bit Windows: for the user who runs it, with no
; administrator's rights, into %LOCALAPPDATA%\Programs\Pelnor, where the
; user may write the data file pelnor.txt beside pelnor.exe. The installer
; target (cmake/WindowsInstaller.cmake) stages the zip's files and runs
;   makensis -DVERSION=1.0.0 -DVERSION4=1.0.0.0 -DPAYLOAD=<payload.nsh>
;            -DOUTFILE=<pelnor-1.0.0-setup.exe> installer.nsi
; PAYLOAD defines the macros PelnorInstallFiles and PelnorDeleteFiles (one
; list of files, so that the uninstaller removes exactly what was
; installed) and PELNOR_PAYLOAD_KB.
;
; The data file is never installed nor deleted: installing again keeps it,
; and uninstalling leaves it (and so the folder) where it was. Its folder is
; the user's choice, beside the program by default: another one (a folder a
; sync tool keeps in step) is named in pelnor.ini beside pelnor.exe, and the
; data file moves there where none is there yet. A silent install takes it as
; /DATAFOLDER=<folder>, given before /D.

!ifndef VERSION | VERSION4 | PAYLOAD | OUTFILE
  !error "makensis needs -DVERSION, -DVERSION4, -DPAYLOAD and -DOUTFILE"
!endif

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include Sections.nsh
!include FileFunc.nsh
!include "${PAYLOAD}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelnor"
!define TASK_NAME "Pelnor"
; One name for both shortcuts: the Start menu's and the Startup folder's.
!define SHORTCUT "Pelnor.lnk"

Name "Pelnor"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Pelnor"
; Installing again goes where the first install went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "Pelnor"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "Pelnor"
VIAddVersionKey /LANG=1033 "FileDescription" "Pelnor ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Pelnor"

!define MUI_COMPONENTSPAGE_TEXT_TOP "$(ComponentsTop)"
; The data file's folder chosen, and the one it was in before this install.
Var DataDir
Var OldDataDir

!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_HEADER_TEXT "$(DataHeader)"
!define MUI_PAGE_HEADER_SUBTEXT "$(DataSubheader)"
!define MUI_DIRECTORYPAGE_TEXT_TOP "$(DataTop)"
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "$(DataDestination)"
!define MUI_DIRECTORYPAGE_VARIABLE $DataDir
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the default; a German Windows gets German pages.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!include /CHARSET=UTF8 "${__FILEDIR__}/lang/English.nsh"
!include /CHARSET=UTF8 "${__FILEDIR__}/lang/German.nsh"

Var TaskFile

; $0: the folder the pelnor.ini in $INSTDIR names, or $INSTDIR where there
; is none.
!macro DataFolderOfInstall un
Function ${un}DataFolderOfInstall
  ReadINIStr $0 "$INSTDIR\pelnor.ini" "Pelnor" "DataFolder"
  ${If} $0 == ""
    StrCpy $0 "$INSTDIR"
  ${EndIf}
FunctionEnd
!macroend
!insertmacro DataFolderOfInstall ""
!insertmacro DataFolderOfInstall "un."

Function .onInit
  SetShellVarContext current
  Call DataFolderOfInstall
  StrCpy $OldDataDir $0
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/DATAFOLDER=" $DataDir
  ${If} ${Errors}
  ${OrIf} $DataDir == ""
    StrCpy $DataDir $OldDataDir
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; Names the data file's folder in pelnor.ini (none where it is the
; program's), and moves the data file there from where it was, never over one.
Function SetDataFolder
  ${If} $DataDir == $INSTDIR
    Delete "$INSTDIR\pelnor.ini"
  ${Else}
    CreateDirectory "$DataDir"
    ; UTF-16, which Windows' own INI calls read and write whatever the name.
    FileOpen $0 "$INSTDIR\pelnor.ini" w
    FileWriteUTF16LE /BOM $0 "; Pelnor keeps its data file, pelnor.txt, in this folder.$\r$\n"
    FileWriteUTF16LE $0 "[Pelnor]$\r$\n"
    FileWriteUTF16LE $0 "DataFolder=$DataDir$\r$\n"
    FileClose $0
  ${EndIf}
  ${If} $OldDataDir != $DataDir
  ${AndIf} ${FileExists} "$OldDataDir\pelnor.txt"
    ${If} ${FileExists} "$DataDir\pelnor.txt"
      DetailPrint "$(BothKeptDetail)"
      MessageBox MB_OK|MB_ICONINFORMATION "$(BothKeptBox)" /SD IDOK
    ${Else}
      ClearErrors
      Rename "$OldDataDir\pelnor.txt" "$DataDir\pelnor.txt"
      ${If} ${Errors}
        ; Another drive: copied; the old one stays.
        ClearErrors
        CopyFiles /SILENT "$OldDataDir\pelnor.txt" "$DataDir"
      ${EndIf}
      DetailPrint "$(MovedDetail)"
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "-Pelnor" SecProgram
  !insertmacro PelnorInstallFiles
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  Call SetDataFolder
  ; Its working folder is $OUTDIR, the program's.
  CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\pelnor.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Pelnor"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Pelnor"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pelnor.exe"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${PELNOR_PAYLOAD_KB}
SectionEnd

Section "$(LogonName)" SecLogon
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMSTARTUP\${SHORTCUT}" "$INSTDIR\pelnor.exe" "-m"
SectionEnd

Section "$(DailyName)" SecDaily
  InitPluginsDir
  StrCpy $TaskFile "$PLUGINSDIR\pelnor-task.xml"
  Call WriteTaskXml
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Create /TN "${TASK_NAME}" /XML "$TaskFile" /F'
  Pop $0
  ${If} $0 != 0
    DetailPrint "$(DailyFailedDetail)"
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(DailyFailedBox)" /SD IDOK
  ${EndIf}
SectionEnd

; A reminder unticked when installing again is removed, so that the ticks
; say what is set up.
Section "-Reminders not chosen"
  ${IfNot} ${SectionIsSelected} ${SecLogon}
    Delete "$SMSTARTUP\${SHORTCUT}"
  ${EndIf}
  ${IfNot} ${SectionIsSelected} ${SecDaily}
    nsExec::Exec '"$SYSDIR\schtasks.exe" /Delete /TN "${TASK_NAME}" /F'
    Pop $0
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecLogon} "$(LogonDescription)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDaily} "$(DailyDescription)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; $0: the text given, with the characters XML reserves escaped (a user's
; folder may hold "&").
Function XmlEscape
  Push $1
  Push $2
  Push $3
  StrCpy $1 ""
  StrCpy $2 0
  ${Do}
    StrCpy $3 $0 1 $2
    ${IfThen} $3 == "" ${|} ${ExitDo} ${|}
    ${If} $3 == "&"
      StrCpy $3 "&amp;"
    ${ElseIf} $3 == "<"
      StrCpy $3 "&lt;"
    ${ElseIf} $3 == ">"
      StrCpy $3 "&gt;"
    ${EndIf}
    StrCpy $1 "$1$3"
    IntOp $2 $2 + 1
  ${Loop}
  StrCpy $0 $1
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

; $0: the next 10:00 local time from now, as the task's start
; ("2026-12-16T10:00:00", no zone: local time). A start already past would
; count as missed and, with StartWhenAvailable, show the reminder at once.
Function NextTenOClock
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  ; SYSTEMTIME: year, month, day of week, day, hour, minute, second, ms.
  System::Call '*(&i2, &i2, &i2, &i2, &i2, &i2, &i2, &i2) p .r5'
  System::Call 'kernel32::GetLocalTime(p r5)'
  System::Call '*$5(&i2, &i2, &i2, &i2, &i2 .r4)'
  ${If} $4 >= 10
    ; A day later, through the FILETIME count of 100 ns steps.
    System::Call '*(l) p .r3'
    System::Call 'kernel32::SystemTimeToFileTime(p r5, p r3)'
    System::Call '*$3(l .r1)'
    System::Int64Op $1 + 864000000000
    Pop $1
    System::Call '*$3(l r1)'
    System::Call 'kernel32::FileTimeToSystemTime(p r3, p r5)'
    System::Free $3
  ${EndIf}
  System::Call '*$5(&i2 .r1, &i2 .r2, &i2, &i2 .r3)'
  System::Free $5
  IntFmt $2 "%02u" $2
  IntFmt $3 "%02u" $3
  StrCpy $0 "$1-$2-$3T10:00:00"
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

; $0: the security identifier of the user who runs the installer, as
; "S-1-5-21-...", the task's owner whatever kind of account it is; "" where
; it cannot be read (the task then goes to whoever registers it).
Function CurrentUserSid
  Push $1
  Push $2
  Push $3
  StrCpy $0 ""
  ; TOKEN_QUERY (8) on the process's own token (-1: the current process).
  System::Call 'advapi32::OpenProcessToken(p -1, i 8, *p .r1) i .r2'
  ${If} $2 <> 0
    ; TokenUser (1): its size first, then the TOKEN_USER, whose first field
    ; points to the SID.
    System::Call 'advapi32::GetTokenInformation(p r1, i 1, p 0, i 0, *i .r3)'
    System::Alloc $3
    Pop $2
    System::Call 'advapi32::GetTokenInformation(p r1, i 1, p r2, i r3, *i .r3) i .r3'
    ${If} $3 <> 0
      System::Call '*$2(p .r3)'
      System::Call 'advapi32::ConvertSidToStringSidW(p r3, *w .r0)'
    ${EndIf}
    System::Free $2
    System::Call 'kernel32::CloseHandle(p r1)'
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

; The daily task, written to $TaskFile in UTF-16 as schtasks reads it: for
; the user who installs, only while logged on, every day at 10:00, started
; as soon as possible after a missed time, never a second copy at once.
Function WriteTaskXml
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Call NextTenOClock
  StrCpy $2 $0
  StrCpy $0 "$INSTDIR\pelnor.exe"
  Call XmlEscape
  StrCpy $3 $0
  StrCpy $0 "$INSTDIR"
  Call XmlEscape
  StrCpy $4 $0
  Call CurrentUserSid
  StrCpy $1 $0

  FileOpen $0 $TaskFile w
  FileWriteUTF16LE /BOM $0 '<?xml version="1.0" encoding="UTF-16"?>$\r$\n'
  FileWriteUTF16LE $0 '<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">$\r$\n'
  FileWriteUTF16LE $0 '  <RegistrationInfo>$\r$\n'
  FileWriteUTF16LE $0 '    <Author>Pelnor</Author>$\r$\n'
  FileWriteUTF16LE $0 '    <Description>$(TaskDescription)</Description>$\r$\n'
  FileWriteUTF16LE $0 '  </RegistrationInfo>$\r$\n'
  FileWriteUTF16LE $0 '  <Triggers>$\r$\n'
  FileWriteUTF16LE $0 '    <CalendarTrigger>$\r$\n'
  FileWriteUTF16LE $0 '      <StartBoundary>$2</StartBoundary>$\r$\n'
  FileWriteUTF16LE $0 '      <Enabled>true</Enabled>$\r$\n'
  FileWriteUTF16LE $0 '      <ScheduleByDay>$\r$\n'
  FileWriteUTF16LE $0 '        <DaysInterval>1</DaysInterval>$\r$\n'
  FileWriteUTF16LE $0 '      </ScheduleByDay>$\r$\n'
  FileWriteUTF16LE $0 '    </CalendarTrigger>$\r$\n'
  FileWriteUTF16LE $0 '  </Triggers>$\r$\n'
  FileWriteUTF16LE $0 '  <Principals>$\r$\n'
  FileWriteUTF16LE $0 '    <Principal id="Author">$\r$\n'
  ${If} $1 != ""
    FileWriteUTF16LE $0 '      <UserId>$1</UserId>$\r$\n'
  ${EndIf}
  FileWriteUTF16LE $0 '      <LogonType>InteractiveToken</LogonType>$\r$\n'
  FileWriteUTF16LE $0 '      <RunLevel>LeastPrivilege</RunLevel>$\r$\n'
  FileWriteUTF16LE $0 '    </Principal>$\r$\n'
  FileWriteUTF16LE $0 '  </Principals>$\r$\n'
  FileWriteUTF16LE $0 '  <Settings>$\r$\n'
  FileWriteUTF16LE $0 '    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>$\r$\n'
  FileWriteUTF16LE $0 '    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>$\r$\n'
  FileWriteUTF16LE $0 '    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>$\r$\n'
  FileWriteUTF16LE $0 '    <StartWhenAvailable>true</StartWhenAvailable>$\r$\n'
  FileWriteUTF16LE $0 '    <RunOnlyIfNetworkAvailable>false</RunOnlyIfNetworkAvailable>$\r$\n'
  FileWriteUTF16LE $0 '    <RunOnlyIfIdle>false</RunOnlyIfIdle>$\r$\n'
  FileWriteUTF16LE $0 '    <AllowStartOnDemand>true</AllowStartOnDemand>$\r$\n'
  FileWriteUTF16LE $0 '    <Enabled>true</Enabled>$\r$\n'
  ; The reminder may stay open for days: no time limit.
  FileWriteUTF16LE $0 '    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>$\r$\n'
  FileWriteUTF16LE $0 '  </Settings>$\r$\n'
  FileWriteUTF16LE $0 '  <Actions Context="Author">$\r$\n'
  FileWriteUTF16LE $0 '    <Exec>$\r$\n'
  FileWriteUTF16LE $0 '      <Command>$3</Command>$\r$\n'
  FileWriteUTF16LE $0 '      <Arguments>-m</Arguments>$\r$\n'
  FileWriteUTF16LE $0 '      <WorkingDirectory>$4</WorkingDirectory>$\r$\n'
  FileWriteUTF16LE $0 '    </Exec>$\r$\n'
  FileWriteUTF16LE $0 '  </Actions>$\r$\n'
  FileWriteUTF16LE $0 '</Task>$\r$\n'
  FileClose $0
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Section "Uninstall"
  !insertmacro PelnorDeleteFiles
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\${SHORTCUT}"
  Delete "$SMSTARTUP\${SHORTCUT}"
  ; Fails where there is no task (its box was unticked): nothing to do then.
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Delete /TN "${TASK_NAME}" /F'
  Pop $0
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Call un.DataFolderOfInstall
  StrCpy $DataDir $0
  Delete "$INSTDIR\pelnor.ini"
  ; Not recursive: the data file, and anything else the user put there, stays.
  RMDir "$INSTDIR"
  ${If} ${FileExists} "$DataDir\pelnor.txt"
    DetailPrint "$(DataStaysDetail)"
    MessageBox MB_OK|MB_ICONINFORMATION "$(DataStaysBox)" /SD IDOK
  ${EndIf}
SectionEnd
