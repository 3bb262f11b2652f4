# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts: install what is missing from Debian's archive, then configure and build.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${CLASSER_BUILD_DIR:-$ROOT/build}

# Made for Debian 12 (bookworm) and 13 (trixie), installed without Recommends: every package the build and the
# tests need is named, including those CMake finds that Qt's development packages only recommend and the fonts
# the programs and the tests draw with (scripts/check-packages checks it). Where the releases differ, each
# gets its own names; a later release takes Debian 13's. qt6-svg-dev is for the build alone: svg2bmp (tools/)
# renders the art and the pictograms with it, and no program links Qt SVG.
PACKAGES=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-svg-dev libgl-dev libegl-dev
  libglu1-mesa-dev qt6-image-formats-plugins libheif-dev libheif-examples python3 xvfb xauth xdotool xclip
  x11-utils imagemagick fonts-urw-base35 fonts-liberation fonts-dejavu-core openbox tint2 weston qt6-wayland
  desktop-file-utils appstream dpkg-dev file qt6-translations-l10n)
DEBIAN_CODENAME=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
if [ "$DEBIAN_CODENAME" != bookworm ]; then
  # libheif's codecs are plugins (Debian 12's libheif carries them): the HEVC decoder for the photo
  # import, the encoder for heif-enc, with which the tests make their HEIC photos.
  PACKAGES+=(libheif-plugin-libde265 libheif-plugin-x265)
fi
# What scripts/test-windows adds to play the Windows build under Wine: Debian 12's wine64 runs 64-bit programs
# only (the installer is one too); Wine's X driver and its fonts, which it only recommends; the MinGW compiler
# and NSIS for the tests' own tiny program and its installer.
WINE_TEST_PACKAGES=(wine wine64 fonts-wine libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxfixes3
  libxinerama1 gcc-mingw-w64-x86-64-posix nsis)
# Written in tests/display by Python as it imports the tests' helpers: never left in the tree.
export PYTHONDONTWRITEBYTECODE=1

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure() {
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
}

configure_and_build() {
  configure "$@"
  cmake --build "$1" -j "$(nproc)"
}
