# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts: install what is missing from Debian's archive, then configure and build.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${CLASSER_BUILD_DIR:-$ROOT/build}

# Made for Debian 12 (bookworm), installed without Recommends: every package the build and the tests need is
# named, including those CMake finds that Qt's development packages only recommend (scripts/check-packages
# checks it).
PACKAGES=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  libegl-dev libglu1-mesa-dev qt6-image-formats-plugins libheif-dev libheif-examples python3 xvfb xauth xdotool
  xclip x11-utils imagemagick fonts-urw-base35 fonts-liberation openbox tint2 weston qt6-wayland
  desktop-file-utils appstream dpkg-dev file qt6-translations-l10n)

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

configure_and_build() {
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
