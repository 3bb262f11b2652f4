#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# install_test.sh BUILD_DIR CPACK
# Makes the Debian package of BUILD_DIR, unpacks it into a temporary root (dpkg-deb -x: nothing on the
# machine changes), checks its menu entries and AppStream data with the freedesktop validators, then,
# on a private X server, starts each edition with its menu entry's command and a fresh home folder, as
# the desktop would: the window must show, ~/Classer must hold the demo pictures and the profile folder,
# and leaving with FIN must save the journal there; a folder of 95 journals is archived before the game,
# whose numbering starts again from 1. Exit status 77 means skipped.
set -euo pipefail
build=${1:?usage: install_test.sh BUILD_DIR CPACK} cpack=${2:?usage: install_test.sh BUILD_DIR CPACK}

skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in dpkg-deb Xvfb xdotool desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -x "$cpack" ] || skip "cpack is not installed"

tmp=$(mktemp -d)
xpid='' apid=''
cleanup() {
    [ -z "$apid" ] || kill "$apid" 2>/dev/null || true
    [ -z "$xpid" ] || kill "$xpid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# The package, unpacked.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/cpack" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; fail "cpack could not make the package"; }
debs=("$tmp"/cpack/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "expected one .deb, found: ${debs[*]}"; fi
root=$tmp/root
dpkg-deb -x "${debs[0]}" "$root"

# Where libheif's HEVC decoder is a plugin package of its own (Debian 13), no library dependency brings it,
# and without it the photo import reads no HEIC: the package must name it.
decoder=$(dpkg -S '*/libheif/plugins/libheif-libde265.so' 2>/dev/null | sed 's/[:,].*//' | head -n 1 || true)
if [ -n "$decoder" ]; then
    dpkg-deb -f "${debs[0]}" Depends | tr ',' '\n' | grep -qx " *$decoder *" ||
        fail "the package does not depend on $decoder: $(dpkg-deb -f "${debs[0]}" Depends)"
fi
share=$root/usr/share

# The menu entries and the AppStream data, as software centres and menus read them.
entries=("$share"/applications/*.desktop)
[ ${#entries[@]} -eq 3 ] || fail "expected three menu entries (two editions and the follow-up), found: ${entries[*]}"
desktop-file-validate "${entries[@]}" || fail "desktop-file-validate refused a menu entry"
[ -x "$root/usr/bin/classer-suivi" ] || fail "the follow-up program is not in the package"
depends=$(dpkg-deb -f "${debs[0]}" Depends)
[[ ", $depends," == *", qt6-translations-l10n,"* ]] ||
    fail "the package does not depend on qt6-translations-l10n (Qt's French texts): Depends: $depends"
# Qt SVG is for the build alone (svg2bmp): the programs carry their art and pictograms as bitmaps.
[[ "$depends" != *libqt6svg* ]] || fail "the package depends on Qt SVG, which no program links: Depends: $depends"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml || fail "appstreamcli refused the AppStream data"
for entry in "${entries[@]}"; do
    icon=$(sed -n 's/^Icon=//p' "$entry")
    for file in scalable/apps/$icon.svg 32x32/apps/$icon.png; do
        [ -s "$share/icons/hicolor/$file" ] || fail "$(basename "$entry"): icon $file is not installed"
    done
done
demo=$share/classer/images
[ -n "$(ls "$demo"/*.bmp 2>/dev/null)" ] || fail "no demo pictures in usr/share/classer/images"

# A private X server of a common school screen size.
fifo=$tmp/displayfd
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xpid=$!
read -r -t 20 display <"$fifo" || fail "Xvfb did not start"
export DISPLAY=:$display
home=$tmp/home
mkdir "$home"
learner=$home/Classer
profil=$learner/personnalisation/profil

# The journal of a run with no action but FIN, its times taken off; "é" is the Windows-1252 byte E9.
expected=$tmp/expected
printf 'D\351but\r\nV\351rification finale automatique\r\nV\351rification : \r\n    vide\r\nFin\r\n' >"$expected"

# Starts the menu entry `entry` as the desktop would (from another folder, the package's programs first
# on PATH), waits for its main window, checks it, then leaves with FIN and checks the journal `number`.
start_entry() {
    local entry=$1 number=$2 name exec wid count
    name=$(sed -n 's/^Name=//p' "$entry")
    exec=$(sed -n 's/^Exec=//p' "$entry")
    local -a command
    read -r -a command <<<"$exec"
    (cd / && exec env HOME="$home" PATH="$root/usr/bin:$PATH" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
        "${command[@]}") >"$tmp/program.log" 2>&1 &
    apid=$!
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^$name\$" | head -n 1) ||
        { cat "$tmp/program.log" >&2; fail "$name: no window after 'Exec=$exec'"; }
    sleep 1
    # An error box at start-up would be a second, small window with the same title.
    count=$(xdotool search --onlyvisible --name "^$name\$" | wc -l)
    [ "$count" -eq 1 ] || fail "$name: $count windows with that title (an error box?)"
    # shellcheck disable=SC2034 # set by the eval below
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$WIDTH"x"$HEIGHT" = 1024x768 ] || fail "$name: main window is ${WIDTH}x$HEIGHT, not the whole screen"

    [ -d "$profil" ] || fail "$name: $profil was not made"

    # FIN, in the bottom bar at 560,457 of the 650 × 500 design: a last check (the verdict shows up to
    # 3.5 s), the journal saved, the program ends.
    xdotool mousemove --sync $((560 * WIDTH / 650)) $((457 * HEIGHT / 500)) click 1
    local waited=0
    while kill -0 "$apid" 2>/dev/null; do
        [ $waited -lt 100 ] || fail "$name: still running 10 s after a click on FIN"
        sleep 0.1
        waited=$((waited + 1))
    done
    wait "$apid" || fail "$name: ended with status $?"
    apid=''
    local journal=$profil/kolVUS-profil-$number.txt
    [ -f "$journal" ] || fail "$name: no $journal after FIN (profile folder holds: $(ls "$profil"))"
    sed 's/^[0-9][0-9]:[0-9][0-9]:[0-9][0-9] - //' "$journal" | cmp -s - "$expected" ||
        { od -c "$journal" >&2; fail "$name: unexpected journal $journal"; }
}

# First use: no ~/Classer yet. The launcher makes it with a copy of the demo pictures.
start_entry "$share/applications/fr.classer.Classer.desktop" 1
diff -r "$demo" "$learner/images" || fail "$learner/images is not a copy of the demo pictures"

# Later uses keep what the adult made of the folder, and both editions share the journal numbering.
first=$(ls "$learner/images" | head -n 1)
rm "$learner/images/$first"
cp "$demo/$first" "$learner/images/zz-perso.bmp"
before=$(ls "$learner/images")
start_entry "$share/applications/fr.classer.Classer3.desktop" 2
[ "$(ls "$learner/images")" = "$before" ] || fail "the launcher changed $learner/images on a later start"

# 95 journals: the launcher moves them all, names, bytes and dates kept, into one sub-folder of
# personnalisation/archives before the game starts, so the session's journal is number 1 again.
for n in $(seq 3 95); do
    printf '09:00:01 - D\351but\r\n%s\r\n' "$n" >"$profil/kolVUS-profil-$n.txt"
    touch -d "@$((1788249600 + n * 3600))" "$profil/kolVUS-profil-$n.txt"
done
echo "ceci n'est pas un journal" >"$profil/notes.txt"
facts() { (cd "$1" && find . -name 'kolVUS-profil-*.txt' -printf '%P %s %T@\n' | sort && md5sum kolVUS-profil-*.txt | sort); }
facts "$profil" >"$tmp/journals-before"
start_entry "$share/applications/fr.classer.Classer.desktop" 1
archives=("$learner"/personnalisation/archives/*/)
[ ${#archives[@]} -eq 1 ] || fail "expected one archive sub-folder, found: ${archives[*]}"
facts "${archives[0]}" | cmp -s - "$tmp/journals-before" ||
    fail "the archive ${archives[0]} does not hold the 95 journals as they were"
[ "$(ls "$profil")" = "$(printf 'kolVUS-profil-1.txt\nnotes.txt')" ] ||
    fail "the profile folder should hold the new journal and notes.txt, holds: $(ls "$profil")"

echo "PASS: package installs, both menu entries start their edition in ~/Classer, 95 journals archived"
