#!/usr/bin/env bash
# Measures a paste in the window: how long reading the X clipboard takes
# for a guess field of 40 characters (160 bytes of UTF-8 kept), for
# clipboards of 1,000,000 bytes to 256 MiB held by xclip, with the
# toolkit's own reader and with SDL's. Prints a Markdown table of medians.
#
#   bench/measure_paste.sh [build directory]   (default: build/default)
#
# Runs on a virtual X server of its own (xvfb-run; xclip from
# tools/install-deps.sh test).
set -euo pipefail
build=${1:-build/default}
timing=$build/bench/paste_timing
[[ -x $timing ]] || { echo "error: $timing is not built (it needs libx11-dev)" >&2; exit 1; }
for tool in xvfb-run xclip; do
    command -v "$tool" >/dev/null || { echo "error: $tool is not installed (tools/install-deps.sh test)" >&2; exit 1; }
done
if [[ -z ${MEASURE_PASTE_INSIDE:-} ]]; then
    MEASURE_PASTE_INSIDE=1 exec xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp" bash "$0" "$@"
fi

readonly KEEP=160 READS=9
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "| clipboard | toolkit's reader, median of $READS | SDL's, median of $READS |"
echo "|---|---|---|"
for bytes in 1000000 2097152 16777216 67108864 268435456; do
    head -c "$bytes" /dev/zero | tr '\0' '7' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    owner=$!
    until [[ $(timeout 10 xclip -o -selection clipboard 2>/dev/null | wc -c) == "$bytes" ]]; do sleep 0.1; done
    results=$("$timing" "$KEEP" "$READS" sdl)
    kill "$owner" 2>/dev/null || true
    wait "$owner" 2>/dev/null || true
    toolkit=$(awk '$1 == "toolkit_ms" { print $2 }' <<<"$results" | median)
    kept=$(awk '$1 == "toolkit_ms" { print $3 }' <<<"$results" | sort -u | paste -sd /)
    sdl=$(awk '$1 == "sdl_ms" { print $2 }' <<<"$results" | median)
    sdlBytes=$(awk '$1 == "sdl_ms" { print $3 }' <<<"$results" | sort -u | paste -sd /)
    echo "| $bytes bytes | $toolkit ms ($kept bytes kept) | $sdl ms ($sdlBytes bytes) |"
done
