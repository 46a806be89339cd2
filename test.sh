#!/usr/bin/env bash
# Builds everything with warnings as errors and runs all tests twice: once in
# the optimised build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer. The window tests run on a virtual X server; the
# install tests install into temporary prefixes. Then the plain Release
# build a packager runs (cmake -B b -DCMAKE_BUILD_TYPE=Release && cmake
# --build b) must build without a single warning. Last, the web build of the
# game and the gallery is tested in headless Chromium (skipped with a
# message where its packages cannot be installed).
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

echo "=== plain Release build ==="
cmake -S . -B build/plain -DCMAKE_BUILD_TYPE=Release >/dev/null
status=0
cmake --build build/plain >build/plain.log 2>&1 || status=$?
grep -E 'warning:|error:' build/plain.log || true
if [[ $status -ne 0 ]] || grep -q 'warning:' build/plain.log; then
  echo "error: the plain Release build failed or warned; its log is build/plain.log" >&2
  exit 1
fi
echo "plain Release build: no warnings"

echo "=== web build and browser tests ==="
if tools/install-deps.sh web; then
  tests/web/run.sh
else
  echo "SKIPPED: the browser tests: emscripten, chromium or npm could not be installed"
fi
