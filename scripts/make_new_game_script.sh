#!/bin/sh
# Writes tests/scripts/new_game.input, the new player's whole way through
# the game that tests/test_new_game_run.cpp replays: the menus into the
# first stage (new_game_menus.input), the stage played to its exit by the
# route finder from exactly that start, steered by new_game_main0.route-hints,
# and the way on (new_game_end.input), whose ticks follow the route's end.
#
#     scripts/make_new_game_script.sh [BUILD]
set -eu
build=$(cd "${1:-build}" && pwd)
cd "$(dirname "$0")/.."
route=$(mktemp)
trap 'rm -f "$route"' EXIT
# Paths relative to the source tree: the script's notes name them.
"$build/tools/routefind" --program-dir "$build/game" --prefix tests/scripts/new_game_menus.input \
    --prefix-until 1421 --hints tests/scripts/new_game_main0.route-hints --hints-stage assets/stages/main0.stage \
    --out "$route"
cat "$route" tests/scripts/new_game_end.input > tests/scripts/new_game.input
grep '^# length' tests/scripts/new_game.input
