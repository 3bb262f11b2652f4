; SPDX-License-Identifier: GPL-3.0-or-later
; The tiny program's installer, made as the real one is: silent with /S, a Start menu shortcut with an
; argument and a working folder of its own.
Unicode true
Target amd64-unicode
Name "Sonde"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\Sonde"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

Section
  SetOutPath "$INSTDIR"
  File "${PROGRAM}"
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\Sonde"
  SetOutPath "$DOCUMENTS\Sonde"
  CreateShortcut "$SMPROGRAMS\Sonde\Sonde à l'écran.lnk" "$INSTDIR\probe.exe" '--mot "deux mots"'
SectionEnd
