#!/usr/bin/env bash
# Builds everything with warnings as errors and runs all tests twice: once in
# the optimised build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer. The window tests run on a virtual X server.
# Then the web build of the game and the gallery is tested in headless
# Chromium (skipped with a message where its packages cannot be installed).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
tools/install-deps.sh test
jobs="$(nproc)"
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs" CTEST_PARALLEL_LEVEL="$jobs"
for preset in default sanitize; do
  echo "=== $preset build ==="
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

echo "=== web build and browser tests ==="
if tools/install-deps.sh web; then
  tests/web/run.sh
else
  echo "SKIPPED: the browser tests: emscripten, chromium or npm could not be installed"
fi
