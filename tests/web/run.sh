#!/usr/bin/env bash
# The game and the gallery in a real browser: builds the web programs (the
# web preset) and a program of one's own outside the toolkit's folders,
# installs playwright-core from npm, and drives Debian's Chromium headless
# through them, comparing the canvas with the headless backend's picture of
# the same moves (headless_picture, from the default build). Skips with a
# message when the browser tools are not installed.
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

# The Closure Compiler, which makes the pages' JavaScript small
# (web/package.json); the web build finds it in web/node_modules.
if ! npm ci --prefix web --no-audit --no-fund; then
  echo "SKIPPED: the browser tests need the Closure Compiler, which npm could not install"
  exit 0
fi
cmake --preset web
cmake --build --preset web
[[ -x build/default/tests/web/headless_picture ]] || {
  cmake --preset default
  cmake --build --preset default --target headless_picture
}

# A program of one's own, outside the toolkit's folders, built as docs/web.md
# shows: a copy of docs/examples/web/ in a temporary folder.
outside="$(mktemp -d)"
trap 'rm -rf "$outside"' EXIT
cp -r docs/examples/web/. "$outside/"
emcmake cmake -S "$outside" -B "$outside/build-web" -DRGUI_SOURCE_DIR="$root" -DCMAKE_BUILD_TYPE=MinSizeRel
cmake --build "$outside/build-web" -j2
export RGUI_OUTSIDE_SITE="$outside/build-web/site"

cd tests/web
if ! npm ci --no-audit --no-fund; then
  echo "SKIPPED: the browser tests need playwright-core, which npm could not install"
  exit 0
fi
node --test
