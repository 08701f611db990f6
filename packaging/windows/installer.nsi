; Per-user installer: no administrator rights. Blumdrift goes into the user's own programs folder,
; which is also its working folder (JavaLoader.exe goes there, copies and logs land there), so it
; must be writable by the user. The uninstaller removes only what this installer put there.
;   makensis -DVERSION=1.0 -DOUT_FILE=... -DFILES=files.nsh -DUNFILES=unfiles.nsh -DICON=Blumdrift.ico installer.nsi
; A 64-bit installer for a 64-bit program: it reads and writes the registry's 64-bit view, and
; the per-user keys it writes are shared by both views anyway, so no SetRegView is needed.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Blumdrift"
!define PUBLISHER "The Blumdrift developers"
; How long a silent install or uninstall waits for a running Blumdrift to end before it gives up.
!define SILENT_WAIT_SECONDS 10

Name "Blumdrift ${VERSION}"
OutFile "${OUT_FILE}"
BrandingText "${PUBLISHER}"
InstallDir "$LOCALAPPDATA\Programs\Blumdrift"
; An upgrade goes where the earlier version is, so the user's files there stay with it.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

; Every page's window title names the step, as a plain NSIS installer's does, so that the window
; of each step, and the message box over it, can be told apart.
!macro STEP_TITLE FUNCTION TEXT
Function ${FUNCTION}
    SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(^Name) Setup${TEXT}"
FunctionEnd
!macroend
!insertmacro STEP_TITLE WelcomeTitle ""
!insertmacro STEP_TITLE FolderTitle ": Installation Folder"
!insertmacro STEP_TITLE InstallingTitle ": Installing"
!insertmacro STEP_TITLE CompletedTitle ": Completed"

!define MUI_WELCOMEPAGE_TEXT "Setup will install Blumdrift ${VERSION} for you alone, without \
    administrator rights.$\r$\n$\r$\nIts folder is also its working folder: the device \
    maker's JavaLoader.exe goes there, and the screenshots, event logs and module copies \
    Blumdrift makes land there. The Start menu's Blumdrift folder opens it.$\r$\n$\r$\n$_CLICK"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW WelcomeTitle
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FolderTitle
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_CUSTOMFUNCTION_SHOW InstallingTitle
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start Blumdrift"
!define MUI_FINISHPAGE_RUN_FUNCTION StartBlumdrift
!define MUI_PAGE_CUSTOMFUNCTION_SHOW CompletedTitle
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Started as the shortcut starts it: in its own folder, where it looks for JavaLoader.exe.
Function StartBlumdrift
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\Blumdrift.exe"'
FunctionEnd

; Windows cannot replace or delete the files of a running program, and a copy that fails half-way
; leaves a mixed install. Opening Blumdrift.exe for writing fails while it runs, on Windows as
; under Wine, so both the installer and the uninstaller wait for it before touching anything.
; The user is asked to close it; a silent run waits a while, then gives up with exit code 2.
!macro WAIT_UNTIL_CLOSED PREFIX
Function ${PREFIX}WaitUntilClosed
    StrCpy $0 0
    check:
        IfFileExists "$INSTDIR\Blumdrift.exe" 0 closed
        ClearErrors
        FileOpen $1 "$INSTDIR\Blumdrift.exe" a
        IfErrors running
        FileClose $1
        Goto closed
    running:
        IfSilent 0 ask
        IntCmp $0 ${SILENT_WAIT_SECONDS} give_up
        IntOp $0 $0 + 1
        Sleep 1000
        Goto check
    ask:
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "Blumdrift is running from $INSTDIR.$\r$\nClose it, then choose Retry." IDRETRY check
    give_up:
        Abort "Blumdrift is running from $INSTDIR: nothing was changed."
    closed:
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED ""
!insertmacro WAIT_UNTIL_CLOSED "un."

Section "Blumdrift" SecBlumdrift
    SetShellVarContext current
    Call WaitUntilClosed
    !include "${FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    ; The shortcut starts Blumdrift in its own folder (the output path set just above), where it
    ; looks for JavaLoader.exe.
    CreateShortCut "$SMPROGRAMS\Blumdrift.lnk" "$INSTDIR\Blumdrift.exe" "" "$INSTDIR\Blumdrift.exe" 0
    ; The working folder is hidden under the user's AppData; this shortcut opens it.
    CreateShortCut "$SMPROGRAMS\Blumdrift folder.lnk" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Blumdrift"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Blumdrift.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ; In kilobytes: what this section installs, the user's files in the folder not counted.
    SectionGetSize ${SecBlumdrift} $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Call un.WaitUntilClosed
    Delete "$SMPROGRAMS\Blumdrift.lnk"
    Delete "$SMPROGRAMS\Blumdrift folder.lnk"
    ; Module copies, logs and screenshots the user made stay: only installed files are deleted,
    ; and a folder goes only when it is empty.
    !include "${UNFILES}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
