# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the photo libraries for 64-bit Windows (libjpeg-turbo, libde265 and libheif) from Debian's source
# packages, their security patches applied, once, into a cache folder beside Qt. Sourced by scripts/windows
# after scripts/windows-qt.sh; reused while its inputs are unchanged.
LIBS_WINDOWS=$WINDOWS_CACHE/win64-libs
LIBS_WINDOWS_PACKAGES=(nasm cmake ninja-build)
LIBS_WINDOWS_SOURCES=(libjpeg-turbo libde265 libheif)

# Shared libraries: the deployment copies whatever DLL a program names, and libheif stays replaceable.
# No plugins, tools or examples: the photo import only decodes.
LIBJPEG_WINDOWS_OPTIONS=(-DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON
  -DREQUIRE_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm)
LIBDE265_WINDOWS_OPTIONS=(-DBUILD_SHARED_LIBS=ON -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF)
LIBHEIF_WINDOWS_OPTIONS=(-DBUILD_SHARED_LIBS=ON -DENABLE_PLUGIN_LOADING=OFF -DWITH_EXAMPLES=OFF
  -DWITH_LIBDE265=ON -DWITH_X265=OFF -DWITH_DAV1D=OFF -DWITH_AOM_ENCODER=OFF -DWITH_AOM_DECODER=OFF
  -DWITH_SvtEnc=OFF -DWITH_RAV1E=OFF)

# The inputs the built libraries stand for: the source packages (their Debian revision carries the
# patches), the options and the toolchain.
libs_windows_inputs() {
  {
    local package
    for package in "${LIBS_WINDOWS_SOURCES[@]}"; do
      ls "$WINDOWS_CACHE/src/${package}_"*.dsc
    done
    printf '%s\n' "${LIBJPEG_WINDOWS_OPTIONS[@]}" "${LIBDE265_WINDOWS_OPTIONS[@]}" "${LIBHEIF_WINDOWS_OPTIONS[@]}"
    cat "$ROOT/cmake/mingw-w64.cmake"
  } | sha256sum | cut -d' ' -f1
}

# Configures, builds and installs one source package's CMake project into the cache.
build_one_windows_lib() {
  local package=$1 work=$2
  shift 2
  local source
  source=$(find "$work" -maxdepth 1 -type d -name "${package}-*")
  # pkg-config looks at the Windows libraries only, never at the host's.
  PKG_CONFIG_LIBDIR=$LIBS_WINDOWS/lib/pkgconfig PKG_CONFIG_PATH='' cmake -S "$source" -B "$work/build-$package" \
    -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
    -DCLASSER_WINDOWS_PREFIX="$LIBS_WINDOWS" -DCMAKE_PREFIX_PATH="$LIBS_WINDOWS" \
    -DCMAKE_INSTALL_PREFIX="$LIBS_WINDOWS" "$@" >"$work/$package.log"
  cmake --build "$work/build-$package" -j "$(nproc)" >>"$work/$package.log"
  cmake --install "$work/build-$package" >>"$work/$package.log"
}

build_libs_windows() {
  local package
  for package in "${LIBS_WINDOWS_SOURCES[@]}"; do
    fetch_source "$package"
  done
  local inputs
  inputs=$(libs_windows_inputs)
  if [ "$(cat "$LIBS_WINDOWS/.inputs" 2>/dev/null)" = "$inputs" ]; then
    echo "Photo libraries for Windows: reusing $LIBS_WINDOWS"
    return 0
  fi
  echo "Photo libraries for Windows: building into $LIBS_WINDOWS (about 3 minutes on two cores)"
  local work=$WINDOWS_CACHE/work-libs
  rm -rf "$work" "$LIBS_WINDOWS"
  mkdir -p "$work"
  for package in "${LIBS_WINDOWS_SOURCES[@]}"; do
    (cd "$work" && dpkg-source --no-check -x "$WINDOWS_CACHE/src/${package}_"*.dsc >/dev/null)
  done
  build_one_windows_lib libjpeg-turbo "$work" "${LIBJPEG_WINDOWS_OPTIONS[@]}"
  build_one_windows_lib libde265 "$work" "${LIBDE265_WINDOWS_OPTIONS[@]}"
  build_one_windows_lib libheif "$work" "${LIBHEIF_WINDOWS_OPTIONS[@]}"
  echo "$inputs" >"$LIBS_WINDOWS/.inputs"
  rm -rf "$work"
}
