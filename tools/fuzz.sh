#!/usr/bin/env bash
# Fuzzes the number reader, the save loader, the input-script parser, the
# replay of what it parses (rgui-replay, GIF included), the game and the
# gallery (both run frame by frame, their rules checked after every pass)
# with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer.
#
# Usage: tools/fuzz.sh [seconds per target] [target ...]
#   seconds  how long each target runs (default 120)
#   target   number_text, save_file, input_script, replay, game, gallery (default: all six)
#
# Each target's corpus grows in build/fuzz/corpus/<target>, starting from the
# seeds in fuzz/corpus/<target>; an input that breaks a rule or crashes is
# written to build/fuzz/findings/<target>/ and ends that target's run. Replay
# one with: build/fuzz/fuzz/<target>_fuzzer <file>
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
tools/install-deps.sh fuzz

seconds="${1:-120}"
[[ $# -gt 0 ]] && shift
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(number_text save_file input_script replay game gallery)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# The game saves and the loader writes scratch files; memory is quicker than a disk.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
for target in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$target"
  findings="build/fuzz/findings/$target"
  mkdir -p "$corpus" "$findings"
  options=()
  # A game or a gallery needs hundreds of frames to get anywhere: long inputs
  # from the start. With libFuzzer's default limit the gallery's inputs stayed
  # under two dozen bytes, a handful of frames.
  [[ $target == game || $target == gallery ]] && options=(-len_control=0 -max_len=1024)
  [[ $target == replay ]] && options=(-max_len=8192)
  echo "=== $target: ${seconds} s ==="
  if ! "build/fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 "${options[@]}" \
      -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$target"; then
    echo "=== $target: finding in $findings ===" >&2
    status=1
  fi
done
exit "$status"
