#!/usr/bin/env bash
# Builds the game and starts it. The saved game lives in the directory you run it from.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/install-deps.sh" build
cmake --preset default -S "$here" -DRGUI_BUILD_TESTS=OFF -DRGUI_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$here/build/default" --target numberguess -j"$(nproc)"
exec "$here/build/default/numberguess"
