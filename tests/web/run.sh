#!/usr/bin/env bash
# The game and the gallery in a real browser: builds the web programs (the
# web preset), installs playwright-core from npm, and drives Debian's
# Chromium headless through them, comparing the canvas with the headless
# backend's picture of the same moves (headless_picture, from the default
# build). Skips with a message when the browser tools are not installed.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"

missing=()
command -v emcc >/dev/null 2>&1 || missing+=(emscripten)
[[ -x /usr/bin/chromium ]] || missing+=(chromium)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [[ ${#missing[@]} -ne 0 ]]; then
  echo "SKIPPED: the browser tests need ${missing[*]}, which could not be installed (tools/install-deps.sh web)"
  exit 0
fi

cmake --preset web
cmake --build --preset web
[[ -x build/default/tests/web/headless_picture ]] || {
  cmake --preset default
  cmake --build --preset default --target headless_picture
}

cd tests/web
if ! npm ci --no-audit --no-fund; then
  echo "SKIPPED: the browser tests need playwright-core, which npm could not install"
  exit 0
fi
node --test
