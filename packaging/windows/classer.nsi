# SPDX-License-Identifier: GPL-3.0-or-later
# Classer's installer for 64-bit Windows, made by scripts/windows:
#   makensis -DVERSION=x.y.z -DDIST=<the folder that runs> -DICON=<.ico> -DUNINSTALL_LIST=<.nsh> \
#     -DOUTFILE=<setup.exe> classer.nsi
# Without administrator rights it installs for the current user (%LOCALAPPDATA%\Programs\Classer); run as
# administrator, for all users (Program Files, the all-users Start menu). /CurrentUser asks for the first
# either way; /S installs and uninstalls silently, /D=FOLDER (last) sets the folder.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Classer"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Classer"
# "Ouvrir avec" for photos: the adult's program makes them into the game's pictures.
!define OPEN_WITH_KEY "Software\Classes\Applications\classer-suivi.exe"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
Icon "${ICON}"
UninstallIcon "${ICON}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Classer"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${DIST}/doc/COPYING"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Var AllUsers

# The registry root follows the install: HKLM for all users, HKCU for one.
!macro WriteKey KEY NAME VALUE
  ${If} $AllUsers == 1
    WriteRegStr HKLM "${KEY}" "${NAME}" `${VALUE}`
  ${Else}
    WriteRegStr HKCU "${KEY}" "${NAME}" `${VALUE}`
  ${EndIf}
!macroend

Function .onInit
  # Elevated, UserInfo answers Admin; an administrator's ordinary run answers User.
  UserInfo::GetAccountType
  Pop $0
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/CurrentUser" $2
  ${If} $0 == "Admin"
  ${AndIf} ${Errors}
    StrCpy $AllUsers 1
    SetShellVarContext all
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    ${EndIf}
  ${Else}
    StrCpy $AllUsers 0
    SetShellVarContext current
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Classer"
  SetOutPath "$INSTDIR"
  File /r "${DIST}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  # What the menu entries run elsewhere: the launcher, which readies the learner's folder
  # (%USERPROFILE%\Classer) and asks who plays where learners share the computer.
  CreateShortcut "$SMPROGRAMS\Classer des objets.lnk" "$INSTDIR\classer-launch.exe" "classer" \
    "$INSTDIR\classer-launch.exe" 0 SW_SHOWNORMAL "" "Ranger quatre images du plus petit au plus grand"
  CreateShortcut "$SMPROGRAMS\Classer 3 objets.lnk" "$INSTDIR\classer-launch.exe" "classer3" \
    "$INSTDIR\classer-launch.exe" 0 SW_SHOWNORMAL "" "Ranger trois images du plus petit au plus grand"
  CreateShortcut "$SMPROGRAMS\Suivi et images de Classer.lnk" "$INSTDIR\classer-launch.exe" "classer-suivi" \
    "$INSTDIR\classer-suivi.exe" 0 SW_SHOWNORMAL "" "Lire les journaux des séances de Classer, préparer les images"

  !insertmacro WriteKey "${OPEN_WITH_KEY}" "FriendlyAppName" "Suivi et images de Classer"
  !insertmacro WriteKey "${OPEN_WITH_KEY}\DefaultIcon" "" "$INSTDIR\classer-suivi.exe,0"
  !insertmacro WriteKey "${OPEN_WITH_KEY}\shell\open\command" "" '"$INSTDIR\classer-suivi.exe" "%1"'
  !insertmacro WriteKey "${OPEN_WITH_KEY}\SupportedTypes" ".jpg" ""
  !insertmacro WriteKey "${OPEN_WITH_KEY}\SupportedTypes" ".jpeg" ""
  !insertmacro WriteKey "${OPEN_WITH_KEY}\SupportedTypes" ".png" ""
  !insertmacro WriteKey "${OPEN_WITH_KEY}\SupportedTypes" ".heic" ""
  !insertmacro WriteKey "${OPEN_WITH_KEY}\SupportedTypes" ".heif" ""
  !insertmacro WriteKey "${OPEN_WITH_KEY}\SupportedTypes" ".webp" ""
  !insertmacro WriteKey "${OPEN_WITH_KEY}\SupportedTypes" ".tif" ""
  !insertmacro WriteKey "${OPEN_WITH_KEY}\SupportedTypes" ".tiff" ""
  !insertmacro WriteKey "${OPEN_WITH_KEY}\SupportedTypes" ".bmp" ""

  !insertmacro WriteKey "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  !insertmacro WriteKey "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  !insertmacro WriteKey "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  !insertmacro WriteKey "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\classer-launch.exe,0"
  !insertmacro WriteKey "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  !insertmacro WriteKey "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  !insertmacro WriteKey "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  ${If} $AllUsers == 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${Else}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${EndIf}
SectionEnd

Function un.onInit
  # Installed for all users when the machine's entry names this folder.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 1
    SetShellVarContext all
  ${Else}
    StrCpy $AllUsers 0
    SetShellVarContext current
  ${EndIf}
FunctionEnd

# Only what the installer put there goes: the folder chosen may hold other files, and the learners'
# folders (%USERPROFILE%\Classer) stay as they are.
Section "Uninstall"
  Delete "$SMPROGRAMS\Classer des objets.lnk"
  Delete "$SMPROGRAMS\Classer 3 objets.lnk"
  Delete "$SMPROGRAMS\Suivi et images de Classer.lnk"
  ${If} $AllUsers == 1
    DeleteRegKey HKLM "${OPEN_WITH_KEY}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${Else}
    DeleteRegKey HKCU "${OPEN_WITH_KEY}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
