#!/usr/bin/env bash
# Builds the game and starts it. The saved game lives in the directory you run it from.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/install-deps.sh" build
(cd "$here" && cmake --preset game >/dev/null && cmake --build --preset game -j"$(nproc)")
exec "$here/build/game/numberguess"
