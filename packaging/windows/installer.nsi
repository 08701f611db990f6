; Per-user installer: no administrator rights. Blumdrift goes into the user's own programs folder,
; which is also its working folder (JavaLoader.exe goes there, copies and logs land there), so it
; must be writable by the user. The uninstaller removes only what this installer put there.
;   makensis -DVERSION=1.0 -DOUT_FILE=... -DFILES=files.nsh -DUNFILES=unfiles.nsh installer.nsi
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user

Name "Blumdrift ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\Blumdrift"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Blumdrift"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Blumdrift"
    SetShellVarContext current
    !include "${FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    ; The shortcut starts Blumdrift in its own folder, where it looks for JavaLoader.exe.
    CreateShortCut "$SMPROGRAMS\Blumdrift.lnk" "$INSTDIR\Blumdrift.exe" "" "$INSTDIR\Blumdrift.exe" 0
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Blumdrift"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Blumdrift.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Blumdrift.lnk"
    ; Module copies, logs and screenshots the user made stay: only installed files are deleted,
    ; and a folder goes only when it is empty.
    !include "${UNFILES}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
