# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for 64-bit Windows from Debian's own source packages, once, into a cache folder outside the tree,
# with only what the programs use. Sourced by scripts/windows; reused while its inputs are unchanged.
WINDOWS_CACHE=${CLASSER_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/classer}
QT_WINDOWS=$WINDOWS_CACHE/qt-6.4.2-win64
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix dpkg-dev xz-utils)

# Network stays: the adult's program hands a second start's photos to the first through a local socket.
QT_WINDOWS_OPTIONS=(-release -shared -xplatform win32-g++ -qt-host-path /usr -nomake tests -nomake examples
  -no-opengl -no-dbus -no-icu -no-feature-sql -no-feature-testlib -no-feature-printsupport -no-feature-concurrent
  -no-feature-tabletevent -no-feature-direct2d -no-feature-directwrite3 -no-feature-ssl
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion)

# Fetches a source package's files into the cache, with a deb-src entry beside Debian's own if there is none.
fetch_source() {
  local package=$1 sources=$WINDOWS_CACHE/src
  mkdir -p "$sources"
  if ! ls "$sources/${package}_"*.dsc >/dev/null 2>&1; then
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
      echo "Adding a deb-src entry for Debian's source packages"
      sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        >/etc/apt/sources.list.d/classer-deb-src.sources
      apt-get update -qq
    fi
    (cd "$sources" && apt-get source --download-only -qq "$package")
  fi
}

# The inputs a built Qt stands for: its sources, its options and the toolchain.
qt_windows_inputs() {
  {
    ls "$WINDOWS_CACHE/src/"qt6-base_*.orig.tar.* "$WINDOWS_CACHE/src/"qt6-imageformats_*.orig.tar.*
    printf '%s\n' "${QT_WINDOWS_OPTIONS[@]}"
    cat "$ROOT/cmake/mingw-w64.cmake"
  } | sha256sum | cut -d' ' -f1
}

build_qt_windows() {
  fetch_source qt6-base
  fetch_source qt6-imageformats
  local inputs
  inputs=$(qt_windows_inputs)
  if [ "$(cat "$QT_WINDOWS/.inputs" 2>/dev/null)" = "$inputs" ]; then
    echo "Qt for Windows: reusing $QT_WINDOWS"
    return 0
  fi
  echo "Qt for Windows: building into $QT_WINDOWS (about 1 hour on two cores)"
  local work=$WINDOWS_CACHE/work
  rm -rf "$work" "$QT_WINDOWS"
  mkdir -p "$work"
  tar -xf "$WINDOWS_CACHE/src/"qt6-base_*.orig.tar.* -C "$work"
  tar -xf "$WINDOWS_CACHE/src/"qt6-imageformats_*.orig.tar.* -C "$work"
  local base image
  base=$(find "$work" -maxdepth 1 -name 'qtbase*' -type d)
  image=$(find "$work" -maxdepth 1 -name 'qtimageformats*' -type d)
  mkdir -p "$work/build-base" "$work/build-image"
  (cd "$work/build-base" && "$base/configure" -prefix "$QT_WINDOWS" "${QT_WINDOWS_OPTIONS[@]}" -- -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
  cmake --build "$work/build-base" -j "$(nproc)"
  cmake --install "$work/build-base"
  (cd "$work/build-image" && "$QT_WINDOWS/bin/qt-configure-module" "$image" -- -G Ninja)
  cmake --build "$work/build-image" -j "$(nproc)"
  cmake --install "$work/build-image"
  echo "$inputs" >"$QT_WINDOWS/.inputs"
  rm -rf "$work"
}
