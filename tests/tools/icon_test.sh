#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# icon_test.sh SVG2BMP ART_DIR
# The program icon as the Windows shell picks from it: one entry for each size it shows, each the drawing
# with its transparent corners; a request it cannot honour leaves no file behind. Exit status 77: skipped.
set -euo pipefail
svg2bmp=${1:?usage: icon_test.sh SVG2BMP ART_DIR} art=${2:?usage: icon_test.sh SVG2BMP ART_DIR}
command -v identify >/dev/null || { echo "SKIP: ImageMagick's identify is not installed"; exit 77; }
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$svg2bmp" "$art/mainicon.svg" "$tmp/mainicon.ico" 256 256 || fail "svg2bmp could not write the icon"
sizes=$(identify -format '%m %wx%h\n' "$tmp/mainicon.ico")
expected=$'PNG 16x16\nPNG 24x24\nPNG 32x32\nPNG 48x48\nPNG 256x256'
[ "$sizes" = "$expected" ] || fail "the icon's entries are not 16, 24, 32, 48 and 256 pixels as PNG: $sizes"
for entry in 0 4; do
    # The rounded corner lets the desktop show through; the drawing itself is opaque.
    alpha=$(identify -format '%[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]' "$tmp/mainicon.ico[$entry]")
    read -r corner centre <<<"$alpha"
    awk -v c="$corner" -v m="$centre" 'BEGIN { exit !(c < 0.1 && m > 0.99) }' ||
        fail "entry $entry is not the drawing on a transparent ground (corner, centre alpha: $alpha)"
done

# Refused requests: not square, too large for an icon, a drawing that cannot be read.
for request in "mainicon.svg 32 48" "mainicon.svg 512 512" "missing.svg 32 32"; do
    read -r svg width height <<<"$request"
    if "$svg2bmp" "$art/$svg" "$tmp/refused.ico" "$width" "$height" 2>/dev/null; then
        fail "svg2bmp accepted an icon of $request"
    fi
    [ ! -e "$tmp/refused.ico" ] || fail "a refused icon ($request) left a file"
done
echo "PASS"
