#!/bin/bash
# Runs an installed game headless, from another working folder, with a fresh
# home: it must find its data under the prefix, keep the player's files in
# the player's folders only, and read them back on the next run.
#   installed_game.sh install BUILD_DIR   -- cmake --install into a temporary prefix
#   installed_game.sh deb BUILD_DIR       -- cpack -G DEB, unpacked into a temporary root
set -u
mode=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/wob installed ä XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

case $mode in
install)
    root="$work/pre fix"
    cmake --install "$build" --prefix "$root" >/dev/null || fail "cmake --install"
    program="$root/bin/wobbert2"
    ;;
deb)
    if ! command -v dpkg-deb >/dev/null; then
        echo "dpkg-deb is missing: the Debian package is not checked"
        exit 77
    fi
    (cd "$work" && cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null) ||
        fail "cpack -G DEB"
    deb=$(ls "$work"/package/*.deb 2>/dev/null | head -n 1)
    [ -n "$deb" ] || fail "cpack made no .deb"
    depends=$(dpkg-deb --field "$deb" Depends)
    for library in libsdl2 libopenal libvorbisfile libpng; do
        [[ $depends == *$library* ]] || fail "the package does not depend on $library: $depends"
    done
    root="$work/root"
    dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
    program=$(find "$root" -path '*bin/wobbert2' -type f | head -n 1)
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
[ -x "$program" ] || fail "no installed program at $program"
[ -f "$(dirname "$program")/../share/wobbert2/DATA.DAT" ] || fail "no DATA.DAT under share/wobbert2"

home="$work/home"
mkdir -p "$home" "$work/elsewhere"
touch "$work/before"
cd "$work/elsewhere" || fail "cd"
run() {
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
        "$program" "$@" --headless --frames 30 >"$work/out.txt" 2>&1
}
# The first run chooses Dutch with the game's switch; the second has no
# switch, so it can only be Dutch again if it read the settings back.
run -N || fail "first run: $(cat "$work/out.txt")"
ini="$work/config/wobbert2/WOBBERT2.INI"
[ -f "$ini" ] || fail "no settings file in the config folder"
[ -f "$work/data/wobbert2/HISCORES.SAV" ] && [ -f "$work/data/wobbert2/PROGRESS.SAV" ] ||
    fail "no save files in the data folder"
run || fail "second run: $(cat "$work/out.txt")"
grep -q '^Language=Dutch' "$ini" || fail "the second run did not read the settings back"
stray=$(find "$root" "$work/elsewhere" "$home" -newer "$work/before" -type f)
[ -z "$stray" ] || fail "files written outside the player's folders: $stray"
echo "installed game runs from $root"
