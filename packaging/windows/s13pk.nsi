; The Windows installer: makensis -INPUTCHARSET UTF8 -DVERSION=... -DSTAGE=<folder>
;   -DICON=<program icon> -DFILES=<install list> -DREMOVALS=<uninstall list> -DOUTFILE=<setup.exe> s13pk.nsi
; STAGE is the portable folder; scripts/build-windows writes both lists from
; it, so the uninstaller removes exactly the files the installer put there.
; Installs for the current user by default (no administrator needed); /S
; installs silently, /D=<folder> picks the folder.
; A 64-bit installer for a 64-bit program: it runs where the program does,
; and also where no 32-bit layer is installed (wine without wine32).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "s13pk"
!define EDITOR "s13pk-editor.exe"
!define PROG_ID "s13pk.OfficerFile"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define START_MENU "$SMPROGRAMS\s13pk"
!define SHORTCUT "${START_MENU}\三國志13PK 新武將文件編輯器.lnk"

Name "三國志13PK 新武將文件編輯器 (s13pk ${VERSION})"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\s13pk"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "s13pk ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "s13pk"
VIAddVersionKey /LANG=0 "FileDescription" "s13pk ${VERSION} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "See LICENSE.txt"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EDITOR}"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "TradChinese"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "s13pk"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "${START_MENU}"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${EDITOR}" "" "$INSTDIR\${EDITOR}" 0

  ; The officer file type, for this user: its icon, and opening in the editor.
  WriteRegStr HKCU "Software\Classes\.s13pk" "" "${PROG_ID}"
  WriteRegStr HKCU "Software\Classes\${PROG_ID}" "" "三國志13PK 武將文件"
  WriteRegStr HKCU "Software\Classes\${PROG_ID}\DefaultIcon" "" '"$INSTDIR\${EDITOR}",1'
  WriteRegStr HKCU "Software\Classes\${PROG_ID}\shell\open\command" "" '"$INSTDIR\${EDITOR}" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  ; Apps & features.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "三國志13PK 新武將文件編輯器 (s13pk)"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "the s13pk developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EDITOR},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  ; Only what the installer put there: a folder the user chose may hold
  ; other files.
  !include "${REMOVALS}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "${SHORTCUT}"
  RMDir "${START_MENU}"
  ; The message catalogues s13pk.exe wrote out for libintl, by content
  ; hash: ours alone, made again whenever a copy of s13pk.exe needs them.
  RMDir /r "$LOCALAPPDATA\s13pk"

  ; The file type only while it is still ours.
  ReadRegStr $0 HKCU "Software\Classes\.s13pk" ""
  StrCmp $0 "${PROG_ID}" 0 +2
    DeleteRegKey HKCU "Software\Classes\.s13pk"
  DeleteRegKey HKCU "Software\Classes\${PROG_ID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The keys above ours, when writing ours made them (a new user's
  ; registry may have neither) and nothing else has been put in them since.
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "Software\Classes"
SectionEnd
