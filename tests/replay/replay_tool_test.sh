#!/usr/bin/env bash
# rgui-replay with files that once hurt it: long sessions (memory stays flat),
# damaged or extreme text, a TMPDIR that names no folder. Every run must end
# with a status and one readable message, and leave no temporary folder.
#
#   tests/replay/replay_tool_test.sh <rgui-replay>
set -uo pipefail
replay=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"
export TMPDIR=$work/tmp
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

notes='@program numberguess
@seed 5
@save-file-found no'

# A game session typing "1" and Backspace in turn: every frame a new picture.
typing() {
    echo "$notes"
    echo "100 95 1"
    echo "100 95 0"
    for ((i = 0; i < $1; i += 2)); do
        echo "100 95 0 49"
        echo "100 95 0 8"
    done
}

# Runs the replay; "$status" and "$message" hold what it said.
run() {
    message=$("$replay" "$@" 2>&1 >/dev/null)
    status=$?
}

# Memory stays flat in the session's length, with and without a GIF.
if [[ -x /usr/bin/time ]]; then
    typing 200 >"$work/short.script"
    typing 3000 >"$work/long.script"
    for gif in "" "--gif $work/out.gif"; do
        # shellcheck disable=SC2086
        short=$(/usr/bin/time -f %M "$replay" "$work/short.script" $gif 2>&1 >/dev/null | tail -1)
        # shellcheck disable=SC2086
        long=$(/usr/bin/time -f %M "$replay" "$work/long.script" $gif 2>&1 >/dev/null | tail -1)
        # Kept pictures would take 768 KiB each, over 2 GiB here.
        ((long - short < 200000)) || fail "memory grew from $short KiB to $long KiB over 2800 more pictures ($gif)"
    done
    [[ -s $work/out.gif ]] || fail "no GIF written"
else
    echo "skipped the memory case: no /usr/bin/time"
fi

# Cases that must fail with one line naming the fault.
check() {
    local name=$1 expected=$2
    shift 2
    run "$@"
    [[ $status == 1 ]] || fail "$name: status $status, not 1 ($message)"
    [[ $message == *"$expected"* ]] || fail "$name: message '$message' lacks '$expected'"
    ((${#message} < 300)) || fail "$name: message of ${#message} characters"
    [[ $(printf '%s' "$message" | wc -l) == 0 ]] || fail "$name: more than one line: $message"
}

printf '@ x\n%s\n1 2 0\n' "$notes" >"$work/damaged-note.script"
check "damaged note before @program" "line 1: cannot be read" "$work/damaged-note.script"

printf '@program numberguess\n@seed 18446744073709551616\n@save-file-found no\n1 2 0\n' >"$work/seed.script"
check "seed beyond 64 bits" "@seed" "$work/seed.script"

{ echo "$notes"; printf '1 2 0 '; head -c 5000000 /dev/zero | tr '\0' x; echo; } >"$work/long-word.script"
check "a long bad word" "line 4: cannot be read: 'xxxx" "$work/long-word.script"

printf '@program nu\\x00mber\\x01guess\n1 2 0\n' >"$work/nul.script"
check "a NUL in the program's name" 'nu?mber?guess"' "$work/nul.script"

{ echo "$notes"; echo "1 2 0 1+"; } >"$work/plus.script"
check "a key with a dangling '+'" "'1+' is not a key" "$work/plus.script"

TMPDIR=$work/missing check "TMPDIR naming no folder" "cannot make a directory" "$work/short.script"

# Times far beyond any session still give a GIF (the delays saturate).
{
    echo "$notes"
    echo "100 95 1 t=-9e17"
    echo "100 95 0 t=9.3e16"
    echo "100 95 0 t=1e300 49"
    echo "100 95 0 t=-1e300 8"
} >"$work/times.script"
run "$work/times.script" --gif "$work/times.gif"
[[ $status == 0 ]] || fail "extreme times: status $status: $message"

leftovers=$(find "$work/tmp" -mindepth 1 | head -5)
[[ -z $leftovers ]] || fail "temporary files left behind: $leftovers"

((failures == 0)) || exit 1
echo "all replay tool cases hold"
