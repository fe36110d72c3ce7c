#!/bin/sh
# Finds a route through one stage of the built game on hard and stores it as
# assets/stages/routes/STAGE.input, steered by assets/stages/STAGE.route-hints
# when that file exists.
#
#     scripts/find_route.sh STAGE [BUILD] [routefind options...]
#
# STAGE is a set and number run together: training0, main0, main12, ...;
# STAGE-secret (main4-secret) finds the way out through the stage's secret
# exit, steered by assets/stages/STAGE-secret.route-hints.
set -eu
[ $# -ge 1 ] || { echo "usage: $0 STAGE [BUILD] [routefind options...]" >&2; exit 2; }
stage=$1
shift
build=build
if [ $# -ge 1 ] && [ "${1#--}" = "$1" ]; then
    build=$1
    shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
secret=""
base=$stage
case $stage in *-secret) secret="--secret-exit"; base=${stage%-secret} ;; esac
set_name=$(echo "$base" | sed 's/[0-9]*$//')
number=$(echo "$base" | sed 's/^[a-z]*//')
[ -n "$set_name" ] && [ -n "$number" ] || { echo "$0: '$stage' is no stage (training0, main3, ...)" >&2; exit 2; }
hints=$root/assets/stages/$stage.route-hints
mkdir -p "$root/assets/stages/routes"
if [ -f "$hints" ]; then
    set -- --hints "$hints" --hints-stage "$root/assets/stages/$base.stage" "$@"
fi
if [ -n "$secret" ]; then
    set -- "$secret" "$@"
fi
exec "$build/tools/routefind" --program-dir "$build/game" --start "$set_name:$number" --difficulty hard \
    --out "$root/assets/stages/routes/$stage.input" "$@"
