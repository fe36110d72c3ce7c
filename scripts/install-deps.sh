#!/bin/sh
# Installs every Debian package that building, the data tools, the tests and
# the benchmarks need. Safe to run again: apt-get skips what is already there.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config
libsdl2-dev libopenal-dev libvorbis-dev libgl-dev libglu1-mesa-dev libimgui-dev
libpng-dev libfreetype-dev fonts-dejavu-core
libgtest-dev googletest libbenchmark-dev
abcmidi fluidsynth fluid-soundfont-gm vorbis-tools sox
xvfb xdotool x11-apps
desktop-file-utils appstream dpkg-dev groff-base
"

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -q --no-install-recommends $missing
fi
