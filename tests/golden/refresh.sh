#!/bin/sh
# Records every golden trace anew from the game as it now plays, after an
# intended change: tests/golden/refresh.sh BUILD_DIR (default: build).
set -e
cmake --build "${1:-build}" --target refresh-golden
