#!/usr/bin/env bash
# Builds everything with warnings as errors and runs all tests twice: once in
# the optimised build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer. The window tests run on a virtual X server; the
# install tests build a packager's Release build (warnings as errors) and
# install it into temporary prefixes. Last, the web build of the game and the
# gallery is tested in headless Chromium (skipped with a message where its
# packages cannot be installed).
#
# Each stage prints one line; its whole output is kept in build/logs/. A
# stage that fails ends the run with its failure: the failing tests' output,
# or the build's errors.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
tools/install-deps.sh test
jobs="$(nproc)"
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs" CTEST_PARALLEL_LEVEL="$jobs"
# Every build of this run compiles through ccache, so a second run reuses
# what the first compiled. Only here: the presets and a
# user's own build never ask for it. Absolute paths in the cache keys (no
# base directory) let builds in different folders share their objects.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=
fi
logs=build/logs
mkdir -p "$logs"

# The line that sums up a stage's log.
summary() {
  local log=$1
  { grep -E '^SKIPPED' "$log" ||
    grep -E 'tests passed|tests failed' "$log" ||
    grep -E '^(# |ℹ )(tests|pass|fail) ' "$log" | paste -sd ' ' ||
    true; } | tail -n 1
}

# The failure in a stage's log: the failing tests' output, run once more
# alone, or the build's error messages, then the log's end.
show_failure() {
  local log=$1 preset=${2:-}
  if [[ -n $preset ]] && grep -q 'tests failed' "$log"; then
    echo "--- the failing tests once more, with their output ---"
    ctest --preset "$preset" --rerun-failed --output-on-failure 2>&1 | grep -v -E '^ *Start |^ *[0-9]+/[0-9]+ Test .*Passed' || true
  else
    grep -E 'error:|Error [0-9]|undefined reference|FAILED|not ok' "$log" | head -n 40 || true
    echo "--- the end of $log ---"
    tail -n 30 "$log"
  fi
}

# stage NAME [--tests PRESET] COMMAND...: runs the command with its output
# in build/logs/NAME.log and prints one line about it.
stage() {
  local name=$1 preset=""
  shift
  if [[ $1 == --tests ]]; then
    preset=$2
    shift 2
  fi
  local log="$logs/$name.log" started=$SECONDS
  if "$@" >"$log" 2>&1; then
    printf '%-20s ok      %4ss  %s\n' "$name" $((SECONDS - started)) "$(summary "$log")"
  else
    printf '%-20s FAILED  %4ss  %s (log: %s)\n' "$name" $((SECONDS - started)) "$(summary "$log")" "$log"
    show_failure "$log" "$preset"
    exit 1
  fi
}

for preset in default sanitize; do
  stage "$preset-configure" cmake --preset "$preset"
  stage "$preset-build" cmake --build --preset "$preset"
  stage "$preset-tests" --tests "$preset" ctest --preset "$preset"
done

browser_tests() {
  if tools/install-deps.sh web; then
    tests/web/run.sh
  else
    echo "SKIPPED: the browser tests: emscripten, chromium or npm could not be installed"
  fi
}
stage browser-tests browser_tests
